#include "FetchingFixture.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

namespace Brindle {
namespace {

using namespace Qt::StringLiterals;
using Test::ClosedPort;
using Test::Fetching;
using Test::Header;
using Test::Http;
using Test::LoopbackServer;

TEST_F(Fetching, SendsWhatItShould) {
    LoopbackServer server([](const QByteArray&) { return LoopbackServer::Answer{Http("<p>page</p>")}; });
    ASSERT_TRUE(fetcher.DownloadURL(QString(server.Base() + u"/a b/\u00E9%20?q=x y+<z>&r=%c3%A8#part"), page, false));
    EXPECT_EQ(page, u"<p>page</p>"_s);
    const QByteArray request = server.Requests().value(0);
    EXPECT_TRUE(request.startsWith("GET /a%20b/%C3%A9%20?q=x%20y+%3Cz%3E&r=%c3%A8 HTTP/1.1\r\n")) << request.data();
    EXPECT_EQ(Header(request, "Host"), "127.0.0.1:" + QByteArray::number(server.Port()));
    EXPECT_EQ(Header(request, "Accept"), "text/html, */*");
    EXPECT_EQ(Header(request, "User-Agent"), "Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; Trident/5.0)");
    EXPECT_EQ(Header(request, "Cache-Control"), "no-cache");
    EXPECT_EQ(Header(request, "Pragma"), "no-cache");
    EXPECT_TRUE(Header(request, "Proxy-Authorization").isEmpty());
    EXPECT_EQ(Statuses(), (QStringList{u"main62"_s, u"main64"_s, u""_s}));
    EXPECT_EQ(bench.Status.Maximum, 11);
    EXPECT_EQ(bench.Status.Position, 11);
}

TEST_F(Fetching, KeepsCookiesForTheirHost) {
    LoopbackServer server(
        [](const QByteArray&) { return LoopbackServer::Answer{Http("x", "200 OK", "Set-Cookie: a=1; Path=/\r\n")}; });
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(fetcher.DownloadURL(server.Base(), page, false));
    const QString otherName = u"http://localhost:%1/"_s.arg(server.Port());
    ASSERT_TRUE(fetcher.DirectDownloadURL(otherName, page, false));
    EXPECT_EQ(Header(server.Requests()[0], "Cookie"), "");
    EXPECT_EQ(Header(server.Requests()[1], "Cookie"), "a=1");
    EXPECT_EQ(Header(server.Requests()[2], "Cookie"), "");
}

// What a redirect says besides its target is nobody's concern, nor whether it is said to the end.
TEST_F(Fetching, FollowsRedirectsWithBadBodies) {
    const QByteArray found = "HTTP/1.1 302 Found\r\n";
    const LoopbackServer::Answer answers[] = {
        {found + "Location: /end\r\nContent-Length: 9\r\n\r\ncut"},
        {found + "Location: /end\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"},
        {found + "Location: /end\r\nContent-Encoding: gzip\r\nContent-Length: 5\r\n\r\nplain"},
        {found + "Location: /end\r\n\r\n", true}, // no length, and the connection stays open
        {found + "Location: /end\r\nContent-Length: 1000000000\r\n\r\n" + QByteArray(100'000, 'x'), true, 8 << 20},
        {found + "Location:\r\n /end\r\nContent-Length: 0\r\n\r\n"},
        {found + "Location: /end\r\nLocation: /other\r\nContent-Length: 0\r\n\r\n"},
    };
    for (const LoopbackServer::Answer& answer : answers) {
        LoopbackServer server([&](const QByteArray& request) {
            return request.startsWith("GET /end ") ? LoopbackServer::Answer{Http("end")} : answer;
        });
        fetcher.ReadTimeoutMs = 20'000;
        page = u"before"_s;
        EXPECT_TRUE(fetcher.DownloadURL(server.Base(), page, false))
            << answer.Bytes.left(90).data() << fetcher.LastError().toStdString();
        EXPECT_EQ(page, u"end"_s);
    }
}

TEST_F(Fetching, FollowsRedirectsAndKeepsTheLastTarget) {
    LoopbackServer server([](const QByteArray& request) {
        if (request.startsWith("GET /1 "))
            return LoopbackServer::Answer{Http("", "302 Found", "Location: /x//2 b?a=b c\r\nSet-Cookie: s=1\r\n")};
        if (request.startsWith("GET /x//2"))
            return LoopbackServer::Answer{
                Http("", "301 Moved", "Location: HTTP://127.0.0.1:" + Header(request, "Host").sliced(10) + "/3#x\r\n")};
        if (request.startsWith("GET /loop"))
            return LoopbackServer::Answer{Http("", "307 Again", "Location: /loop\r\n")};
        if (request.startsWith("GET /section "))
            return LoopbackServer::Answer{Http("", "302 Found", "Location: page?n=1#a/b\r\n")};
        if (request.startsWith("GET /page?n=1 "))
            return LoopbackServer::Answer{Http("", "302 Found", "Location: ?n=2\r\n")};
        if (request.startsWith("GET /ftp"))
            return LoopbackServer::Answer{Http("", "302 Found", "Location: ftp://127.0.0.1/x\r\n")};
        if (request.startsWith("GET /nowhere"))
            return LoopbackServer::Answer{Http("", "302 Found", "Location: http://a b/caf\xE9\r\n")};
        return LoopbackServer::Answer{Http("end")};
    });
    ASSERT_TRUE(fetcher.DownloadURL(QString(server.Base() + u"/1"), page, false));
    EXPECT_EQ(page, u"end"_s);
    EXPECT_EQ(bench.State.CurrRedirect, u"HTTP://127.0.0.1:%1/3#x"_s.arg(server.Port())); // as the server wrote it
    EXPECT_EQ(Header(server.Requests()[1], "Cookie"), "s=1");
    EXPECT_TRUE(server.Requests()[1].startsWith("GET /x//2%20b?a=b%20c ")) << server.Requests()[1].data();
    ASSERT_TRUE(fetcher.DownloadURL(QString(server.Base() + u"/plain"), page, false));
    EXPECT_TRUE(bench.State.CurrRedirect.endsWith(u"/3#x")); // not redirected: the last target stays

    // A relative target is set against the address without its fragment.
    ASSERT_TRUE(fetcher.DownloadURL(QString(server.Base() + u"/section#c/d"), page, false));
    EXPECT_EQ(bench.State.CurrRedirect, QString(server.Base() + u"/page?n=2"));
    EXPECT_TRUE(server.Requests().last().startsWith("GET /page?n=2 ")) << server.Requests().last().data();

    const qsizetype before = server.Requests().size();
    EXPECT_FALSE(fetcher.DirectDownloadURL(QString(server.Base() + u"/loop"), page, false));
    EXPECT_EQ(server.Requests().size() - before, 21);
    EXPECT_TRUE(bench.State.CurrRedirect.endsWith(u"/loop"));
    EXPECT_FALSE(fetcher.DirectDownloadURL(QString(server.Base() + u"/ftp"), page, false));
    EXPECT_EQ(bench.State.CurrRedirect, u"ftp://127.0.0.1/x"_s); // the target is known though nothing can come of it
    EXPECT_FALSE(fetcher.DirectDownloadURL(QString(server.Base() + u"/nowhere"), page, false));
    EXPECT_EQ(bench.State.CurrRedirect, u"http://a b/caf\u00E9"_s);
    EXPECT_EQ(page, u"end"_s);
}

TEST_F(Fetching, EveryFailureIsFalseAndLeavesThePage) {
    struct Case {
        QByteArray Bytes;
        qint64 RepeatUntil = 0;
    };
    QByteArray headers;
    for (int i = 0; i < 40'000; ++i)
        headers += "X-" + QByteArray::number(i) + ": a long value that nobody needs\r\n";
    const Case cases[] = {
        {Http("x", "404 Not Found")},
        {Http("x", "500 Broken")},
        {Http("x", "302 Found")}, // leads nowhere
        {""},
        {"HTTP/1.1 200 OK\r\nContent-"},                      // ends in its headers
        {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"}, // shorter than it says
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nab"},
        {"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 3\r\n\r\nabc"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nabc"}, // a length that cannot be
        {"no HTTP at all\r\n\r\n"},
        {"HTTP/1.1 200 OK\r\n" + headers + "\r\nx"},
        {"HTTP/1.1 200 OK\r\n\r\n" + QByteArray(1 << 20, 'x'), 80LL << 20}, // has no end
    };
    for (const Case& c : cases) {
        LoopbackServer server([&c](const QByteArray&) {
            return LoopbackServer::Answer{c.Bytes, false, c.RepeatUntil};
        });
        Statuses();
        EXPECT_FALSE(fetcher.DownloadURL(server.Base(), page, false)) << c.Bytes.left(80).data();
        EXPECT_EQ(page, u"before"_s);
        EXPECT_EQ(Statuses(), (QStringList{u"main62"_s, u"main64"_s, u""_s}));
        EXPECT_TRUE(fetcher.LastError().startsWith(server.Base())) << fetcher.LastError().toStdString();
        EXPECT_FALSE(fetcher.DirectDownloadURL(server.Base(), page, false));
        EXPECT_EQ(Statuses(), (QStringList{u"main56"_s, u""_s}));
        EXPECT_EQ(server.Requests().size(), 2);
    }
    EXPECT_FALSE(fetcher.DownloadURL(u"http://127.0.0.1:%1/"_s.arg(ClosedPort()), page, false));
    EXPECT_EQ(page, u"before"_s);
    for (const QString& address : {u"ftp://127.0.0.1/"_s, u"www.a.test"_s, u""_s}) {
        page = u"before"_s;
        EXPECT_FALSE(fetcher.DownloadURL(address, page, false));
        EXPECT_TRUE(page.isEmpty()); // no HTTP address empties the page
    }
}

TEST_F(Fetching, ReadsOddButWholeResponses) {
    struct Case {
        QByteArray Bytes;
        QString Text;
    };
    const QByteArray packed = QByteArray::fromHex("1f8b0800000000000003cb48cdc9c9070086a6103605000000"); // "hello"
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\n\r\nuntil the end", u"until the end"_s},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n1\r\nc\r\n0\r\n\r\n", u"abc"_s},
        {Http(packed, "200 OK", "Content-Encoding: gzip\r\n"), u"hello"_s},
        {Http("plain", "200 OK", "Content-Encoding: UTF-8\r\n"), u"plain"_s}, // no coding
        {"HTTP/1.1 200 OK\r\nContent-Encoding: x\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n0\r\n\r\n", u"ab"_s},
        {Http(QByteArray("a\0b", 3)), QString(u"a\0b"_s)},
        {Http(""), u""_s},
        {"HTTP/1.1 103 Early Hints\r\nLink: x\r\n\r\n" + Http("late"), u"late"_s},
        {Http("caf\xE9", "200 OK", "Content-Type: text/html; charset=ISO-8859-1\r\n"), u"caf\u00E9"_s},
        {"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nTransfer-Encoding: "
         "chunked\r\n\r\n2\r\n\xC3\xA9\r\n0\r\n"
         "Content-Type: text/html; charset=latin1\r\n\r\n",
         u"\u00E9"_s},
        {Http("x", "206 Partial"), u"x"_s},
        {"HTTP/1.1 200 OK\r\nContent-Length: 000000000000000000002\r\n\r\nab", u"ab"_s},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 99999999999999999999\r\n\r\n"
         "2\r\nab\r\n0\r\n\r\n",
         u"ab"_s},
    };
    for (const Case& c : cases) {
        LoopbackServer server([&c](const QByteArray&) { return LoopbackServer::Answer{c.Bytes}; });
        EXPECT_TRUE(fetcher.DownloadURL(server.Base(), page, false)) << fetcher.LastError().toStdString();
        EXPECT_EQ(page, c.Text);
    }
}

TEST_F(Fetching, StopsAStalledTransferAtOnce) {
    LoopbackServer server([](const QByteArray& request) {
        return LoopbackServer::Answer{request.contains("/body") ? "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nab" : "",
                                      true};
    });
    for (const QString& path : {u"/head"_s, u"/body"_s})
        for (const bool direct : {false, true}) {
            bench.State.ShouldStop = false;
            QElapsedTimer since;
            // The user presses Stop when the request has arrived.
            const auto stop = [&] {
                bench.State.ShouldStop = true;
                fetcher.Disconnect();
                since.start();
            };
            const qsizetype before = server.Requests().size();
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
                if (server.Requests().size() > before && !since.isValid())
                    stop();
            });
            poll.start(1);
            EXPECT_FALSE(direct ? fetcher.DirectDownloadURL(QString(server.Base() + path), page, false)
                                : fetcher.DownloadURL(QString(server.Base() + path), page, false));
            EXPECT_LT(since.elapsed(), 200);
            EXPECT_EQ(bench.Status.Last(0), direct ? u"main57"_s : u"main65"_s);
        }
    EXPECT_EQ(page, u"before"_s);
}

TEST_F(Fetching, WaitsForAnAnswerAsLongAsItShould) {
    fetcher.Offline = true;
    fetcher.DownloadURL(u"http://origin.test/"_s, page, false);
    fetcher.DirectDownloadURL(u"http://origin.test/"_s, page, false);
    ASSERT_EQ(fetcher.Sent.size(), 2);
    EXPECT_EQ(fetcher.Sent[0].ReadTimeoutMs, 40'000);
    EXPECT_EQ(fetcher.Sent[1].ReadTimeoutMs, 60'000);
    EXPECT_EQ(fetcher.Sent[0].TotalTimeoutMs + fetcher.Sent[1].TotalTimeoutMs, 0);
}

TEST_F(Fetching, GivesUpOnAServerThatStaysSilent) {
    LoopbackServer server([](const QByteArray&) { return LoopbackServer::Answer{"HTTP/1.1 200 OK\r\n", true}; });
    fetcher.ReadTimeoutMs = 100;
    EXPECT_FALSE(fetcher.DownloadURL(server.Base(), page, false));
    EXPECT_TRUE(fetcher.LastError().contains(u"no answer"));
}

#ifdef Q_OS_LINUX
TEST_F(Fetching, StopDoesNotWaitForTheNameServer) {
    QElapsedTimer since;
    QTimer::singleShot(20, [&] {
        bench.State.ShouldStop = true;
        since.start();
        fetcher.Disconnect();
    });
    EXPECT_FALSE(fetcher.DownloadURL(u"http://stalled.test/"_s, page, false));
    EXPECT_LT(since.elapsed(), 200);
}
#endif

TEST_F(Fetching, AnswersThatTrickleInAreNotStalled) {
    // The status line alone takes longer than the time-out; what counts is the time without a byte.
    LoopbackServer server([](const QByteArray&) {
        LoopbackServer::Answer answer{Http("slow")};
        answer.Trickle = 40;
        return answer;
    });
    fetcher.ReadTimeoutMs = 500;
    EXPECT_TRUE(fetcher.DownloadURL(server.Base(), page, false)) << fetcher.LastError().toStdString();
    EXPECT_EQ(page, u"slow"_s);
}

TEST_F(Fetching, ReasonsAreOneLineWithoutCredentials) {
    for (const QString& address : {u"http://u:secret@127.0.0.1:0?x=a@b"_s, u"http://u:secret@127.0.0.1:0/\n\x1B[2J"_s,
                                   u"ftp://u:secret@127.0.0.1:0/\n\x1B[2J"_s}) {
        EXPECT_FALSE(fetcher.DownloadURL(address, page, false));
        EXPECT_TRUE(fetcher.LastError().contains(u"tp://127.0.0.1:0")) << fetcher.LastError().toStdString();
        for (const QChar c : fetcher.LastError())
            EXPECT_GE(c, u' ');
    }
}

TEST_F(Fetching, LoginsOfAnAddressStayWithItsHost) {
    LoopbackServer other([](const QByteArray&) { return LoopbackServer::Answer{Http("other")}; });
    LoopbackServer server([&](const QByteArray&) {
        return LoopbackServer::Answer{
            Http("", "302 Found",
                 "Set-Cookie: s=1\r\nLocation: http://localhost:" + QByteArray::number(other.Port()) + "/\r\n")};
    });
    ASSERT_TRUE(fetcher.DownloadURL(u"http://u:p@127.0.0.1:%1/"_s.arg(server.Port()), page, false));
    EXPECT_EQ(Header(server.Requests()[0], "Authorization"), "Basic " + QByteArray("u:p").toBase64());
    EXPECT_EQ(Header(other.Requests()[0], "Authorization"), "");
    EXPECT_EQ(Header(other.Requests()[0], "Cookie"), "");
}

TEST_F(Fetching, WaitsTheRandomDelayOnTheClock) {
    struct Case {
        QString Bound;
        qint32 Drawn;
        qint64 Waited;
        bool Shown;
    };
    LoopbackServer server([](const QByteArray&) { return LoopbackServer::Answer{Http("x")}; });
    for (const Case& c : {Case{u"3"_s, 2, 2000, true},
                          {u"1"_s, 0, 0, true},
                          {u"0"_s, -1, 0, true},
                          {u"-4"_s, -1, 0, true},
                          {u"x"_s, -1, 0, false},
                          {u""_s, -1, 0, false}}) {
        bench.Options.eRandom = c.Bound;
        qint32 asked = -1;
        fetcher.SetRandom([&](qint32 bound) {
            asked = bound;
            return c.Drawn;
        });
        Statuses();
        const qint64 before = bench.Loop.Now();
        ASSERT_TRUE(fetcher.DownloadURL(server.Base(), page, false));
        EXPECT_EQ(bench.Loop.Now() - before, c.Waited) << c.Bound.toStdString();
        EXPECT_EQ(asked, c.Drawn < 0 ? -1 : c.Bound.toInt());
        EXPECT_EQ(Statuses().contains(u"main62"_s), c.Shown);
    }
}

TEST_F(Fetching, StopBeforeOrDuringTheDelay) {
    LoopbackServer server([](const QByteArray&) { return LoopbackServer::Answer{Http("x", "500 Broken")}; });
    bench.Options.eRandom = u"9"_s;
    fetcher.SetRandom([](qint32) { return 5; });
    bench.Loop.Post(2000, [this] { bench.State.ShouldStop = true; });
    EXPECT_FALSE(fetcher.DownloadURL(server.Base(), page, false));
    EXPECT_EQ(server.Requests().size(), 1); // the attempt is still made
    EXPECT_EQ(Statuses(), (QStringList{u"main62"_s, u"main64"_s, u"main65"_s}));
    EXPECT_FALSE(fetcher.DownloadURL(server.Base(), page, false));
    EXPECT_FALSE(fetcher.DirectDownloadURL(server.Base(), page, false));
    EXPECT_EQ(server.Requests().size(), 1);
}

TEST_F(Fetching, DecodesOnceMoreAsUtf8) {
    LoopbackServer server([](const QByteArray&) {
        return LoopbackServer::Answer{Http("caf\xC3\xA9", "200 OK", "Content-Type: text/html; charset=utf-8\r\n")};
    });
    for (const bool direct : {false, true}) {
        ASSERT_TRUE(direct ? fetcher.DirectDownloadURL(server.Base(), page, true)
                           : fetcher.DownloadURL(server.Base(), page, true));
        EXPECT_EQ(page, QString::fromUtf8(u"caf\u00E9"_s.toLocal8Bit()));
    }
}

} // namespace
} // namespace Brindle
