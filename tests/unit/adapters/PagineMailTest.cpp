#include "adapters/PagineMail.h"

#include "AdapterSample.h"
#include "PrintTo.h"
#include "ScriptedBrowser.h"

#include <gtest/gtest.h>

namespace Brindle::Test {

using namespace Qt::StringLiterals;

AdapterSample SampleOfPagineMail() {
    AdapterSample sample;
    sample.Title = u"PagineMail"_s;
    sample.Site = SiteCode::PagineMail;
    sample.Head = u"<body><div class=\"search-title\"></div>\n"_s;
    const auto listing = [](const QString& link, const QString& name, const QString& block) -> QString {
        return u"<div><h2><a href=\""_s + link + u"\" title=\"t\">" + name + u"</a></h2>" + block +
               u"<p class=\"itemBoxWrap\"></p></div>\n";
    };
    sample.Listings = {
        listing(u"/1?a&amp;b"_s, u"Caff&#39; Uno"_s,
                u"<h3>Bar <b>e caff&egrave;</b></h3><address>Via 20 Settembre 10 20121 Milano MI<br>Italia</address>"
                u"Tel: 02 1 Fax: 02 2<br><a href=\"http://uno.test\">sito</a>"_s),
        listing(u"http://own.test/2"_s, u"Due"_s,
                u"<h3>Fiorai</h3><address>12345 00100<br></address>Tel: 06 3<br><a href=\"mailto:due@b.test\">x</a>"_s),
        listing(u"/3"_s, u"Tre"_s, u"<h3>Fiorai</h3><address>senza numero<br></address>"_s),
    };
    sample.Tail = u"<footer></footer></body>"_s;
    sample.ListingMarker = u"<h2>"_s;
    sample.CountsExtracted = true;
    const auto map = [](const QString& query) -> QString { return u"http://maps.test/maps?q="_s + query; };
    sample.Leads = {
        {.Category = u"Bar e caff&egrave;"_s,
         .Name = u"Caff' Uno"_s,
         .FullAddress = u"Via 20 Settembre 10 20121 Milano MI"_s,
         .Street = u"Via 20 Settembre 10"_s,
         .City = u"Milano MI"_s,
         .PostalCode = u"20121"_s,
         .Country = u"Italy"_s,
         .Phone = u"02 1"_s,
         .Fax = u"02 2"_s,
         .Website = u"http://uno.test"_s,
         .MapLink = map(u"Via+20+Settembre+10+20121+Milano+MI,Italy"_s),
         .DetailsLink = u"http://details.test/1?a&b"_s},
        {.Category = u"Fiorai"_s,
         .Name = u"Due"_s,
         .FullAddress = u"12345 00100"_s,
         .Street = u"12345"_s,
         .PostalCode = u"00100"_s,
         .Country = u"Italy"_s,
         .Phone = u"06 3"_s,
         .Website = u"http://mailto:due@b.test"_s, // the only link of the block is the e-mail's
         .Email = u"due@b.test"_s,
         .MapLink = map(u"12345+00100,Italy"_s),
         .DetailsLink = u"http://own.test/2"_s},
        {.Category = u"Fiorai"_s,
         .Name = u"Tre"_s,
         .FullAddress = u"senza numero"_s,
         .Country = u"Italy"_s,
         .MapLink = map(u"senza+numero,Italy"_s),
         .DetailsLink = u"http://details.test/3"_s},
    };
    return sample;
}

namespace {

TEST(PagineMail, ReadsTheShapesOfABlock) {
    struct Case {
        QString Block;
        Lead Expected;
    };
    const Case cases[] = {
        {u"<ADDRESS>A  B     C 123456 1234a<BR>"_s, {.FullAddress = u"A B C 123456 1234a"_s}},
        {u"<ADDRESS>20121<BR>"_s, {.FullAddress = u"20121"_s, .PostalCode = u"20121"_s}},
        {u"<ADDRESS><BR>"_s, {}},
        {u"Tel: 1<b>Fax 2"_s, {.Phone = u"1"_s}},
        {u"Fax: 2<b>Tel: 1<b>"_s, {}}, // the phone announces a fax behind it and finds none
        {u"href=\"https://a.test\""_s, {.Website = u"http://https://a.test"_s}},
        {u"<h3>a</h3><H3>b</H3>"_s, {.Category = u"a"_s}}, // the cut does not mind the case that the test does
        {u"<H3> a </H3>"_s, {.Category = u"a"_s}},
    };
    for (const Case& c : cases) {
        Lead lead;
        GetPagEmailDetails(c.Block, lead);
        EXPECT_EQ(lead, c.Expected) << c.Block.toStdString();
    }
    Lead untouched{.Category = u"c"_s, .Name = u"n"_s};
    GetPagEmailDetails(u"", untouched);
    EXPECT_EQ(untouched, (Lead{.Category = u"c"_s, .Name = u"n"_s}));
}

TEST(PagineMail, LimitsTheWebsiteAndKeepsTheCategoryWithoutABlock) {
    HarvestBench bench(SiteCode::PagineMail);
    const QString website = u"http://"_s + QString(53, u'a');
    GetYPPagEmailDataResults(bench.Job, u"<h2><a href=\"/1\">A</a></h2><h3>Bar</h3><a href=\""_s + website +
                                            u"\">itemBoxWrap<h2><a href=\"/2\">B</a></h2><h3>Caff</h3><a href=\"" +
                                            website + u"a\">itemBoxWrap<h2><a href=\"/3\">C</a></h2>");
    const std::vector<Lead> leads = bench.AllLeads();
    ASSERT_EQ(leads.size(), 3U);
    EXPECT_EQ(leads[0].Website, website);
    EXPECT_EQ(leads[1].Website, QString());
    EXPECT_EQ(leads[2].Category, u"Caff"_s);
}

class Turning : public testing::Test {
protected:
    HarvestBench bench{SiteCode::PagineMail};
    ScriptedBrowser browser;

    TurnedPage Turn(const QString& page, const QStringList& linkTexts) {
        QList<ScriptedBrowser::Link> links;
        for (const QString& text : linkTexts)
            links.append({text, u"http://next.test"_s});
        browser.LinksOf = {{QString(), links}};
        PageTurn turn{bench.Job, browser};
        return GetPagEmailNextURL(turn, page);
    }
};

TEST_F(Turning, ClicksTheLinkWithTheNextPagesNumber) {
    struct Case {
        QString Page;
        QStringList Links;
        int Clicked; // -1: none
        bool GoesOn;
    };
    const QString bar = u"Vai a pagina 9\"<ul class=\"pagination x\"><strong>2</strong><a title=\"Vai a pagina %1\">"_s;
    const Case cases[] = {
        {bar.arg(3), {u"1"_s, u" 3\n"_s, u"3"_s}, 1, true},
        {bar.arg(1), {u"1"_s}, 0, false}, // back to the first page: the end
        {bar.arg(3), {u"1"_s, u"2"_s}, -1, true},
        {u"nothing"_s, {u"1"_s, u" "_s}, 1, true}, // no number: the first link without a text
    };
    for (const Case& c : cases) {
        browser.Calls.clear();
        const qint64 before = bench.Loop.Now();
        const TurnedPage turned = Turn(c.Page, c.Links);
        EXPECT_EQ(turned.Clicked, c.Clicked >= 0);
        EXPECT_EQ(turned.GoesOn, c.GoesOn);
        EXPECT_FALSE(turned.OpenToStart);
        EXPECT_EQ(browser.Calls, c.Clicked < 0 ? QStringList() : QStringList{u"click %1"_s.arg(c.Clicked)});
        EXPECT_EQ(bench.Loop.Now() - before, c.Clicked < 0 ? 0 : 3000);
        browser.Navigate({});
    }
}

} // namespace

} // namespace Brindle::Test
