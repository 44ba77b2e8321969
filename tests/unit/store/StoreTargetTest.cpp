#include "store/StoreTarget.h"

#include "core/Errors.h"

#include <gtest/gtest.h>

using namespace Brindle;
using namespace Qt::StringLiterals;

TEST(StoreTarget, ReadsAddressesAndHidesPasswords) {
    const StoreTarget server = StoreTarget::Parse(u"postgresql://me:s%40cret@db.test:5433/leads?sslmode=require"_s);
    EXPECT_TRUE(server.IsPostgres());
    EXPECT_EQ(server.Host, u"db.test");
    EXPECT_EQ(server.Port, 5433);
    EXPECT_EQ(server.Name, u"leads");
    EXPECT_EQ(server.User, u"me");
    EXPECT_EQ(server.Password, u"s@cret");
    EXPECT_EQ(server.Options, u"sslmode=require;");
    EXPECT_EQ(server.Shown(), u"postgresql://me@db.test:5433/leads");
    const StoreTarget socket = StoreTarget::Parse(u"postgres:///leads?host=/run/x&user=you"_s);
    EXPECT_EQ(socket.Host, u"/run/x");
    EXPECT_EQ(socket.Shown(), u"postgresql://you@/leads?host=/run/x");
    EXPECT_NE(socket.PendingBase(u"/home"_s), server.PendingBase(u"/home"_s));

    const StoreTarget file = StoreTarget::Parse(u"/data/x/../leads.db"_s);
    EXPECT_FALSE(file.IsPostgres());
    EXPECT_EQ(file.FileName, u"/data/leads.db");
    EXPECT_EQ(file.PendingBase(u"/home"_s), u"/data/leads.db.pending");

    for (const QString& wrong :
         {u"postgresql://me:secret@[::1/leads"_s, u"postgresql://me:secret@db.test/leads?options=-c a'b;c"_s, u""_s}) {
        try {
            StoreTarget::Parse(wrong);
            ADD_FAILURE() << wrong.toStdString();
        } catch (const Failure& failure) {
            EXPECT_FALSE(failure.Message().contains(u"secret")) << failure.Message().toStdString();
        }
    }
}
