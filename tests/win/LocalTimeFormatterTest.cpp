// The hand-written local-time texts against QLocale's own, which the
// Modified column showed before: every locale's short pattern, zones with
// and without daylight saving (half-hour shifts too), both halves of the
// year, the seconds around a change, times before 1970 and far ahead, and
// a change of zone while the program runs.
#include "win/LocalTimeFormatter.h"

#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

using win::LocalTimeFormatter;

namespace {

// Sets TZ for the scope of a test and puts the old one back.
class ZoneScope {
public:
    ZoneScope()
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old, m_hadOld = true;
    }
    ~ZoneScope()
    {
        if (m_hadOld)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    void set(const char* zone)
    {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

private:
    std::string m_old;
    bool m_hadOld = false;
};

std::string qtText(const QLocale& locale, std::int64_t seconds)
{
    return locale.toString(QDateTime::fromSecsSinceEpoch(seconds), QLocale::ShortFormat).toStdString();
}

constexpr const char* zones[] = {
    "UTC", "America/New_York", "Europe/Berlin", "Australia/Lord_Howe", "Asia/Kolkata", "Pacific/Chatham",
    "EST5EDT,M3.2.0,M11.1.0",  // a rule with no zone file behind it
};

// 2026-03-08 07:00 UTC is New York's spring change, 2026-10-25 01:00 UTC
// Berlin's autumn change; the seconds either side of both are included.
constexpr std::int64_t times[] = {
    0,             // 1970-01-01 00:00:00 UTC
    -86400 * 365,  // 1969
    1767225600,    // 2026-01-01, winter in the north
    1784563200,    // 2026-07-20, summer in the north
    1772953199, 1772953200, 1772953201,
    1792890000 - 1, 1792890000, 1792890000 + 1,
    4102444800,    // 2100-01-01
    -11644473600,  // 1601-01-01, the first time a file time holds
};

TEST(LocalTimeFormatterTest, MatchesQLocaleInEveryLocaleZoneAndSeason)
{
    ZoneScope zone;
    const QLocale locales[] = {
        QLocale::c(),
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::English, QLocale::UnitedKingdom),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::Japanese, QLocale::Japan),
        QLocale(QLocale::Chinese, QLocale::China),
        QLocale(QLocale::Korean, QLocale::SouthKorea),
        QLocale(QLocale::Russian, QLocale::Russia),
        QLocale(QLocale::Arabic, QLocale::Egypt),
        QLocale(QLocale::Persian, QLocale::Iran),
        QLocale(QLocale::Hindi, QLocale::India),
        QLocale(QLocale::Spanish, QLocale::Spain),
        QLocale(QLocale::Finnish, QLocale::Finland),
        QLocale::system(),
    };
    const std::int64_t now = std::int64_t(std::time(nullptr));
    for (const QLocale& locale : locales) {
        LocalTimeFormatter formatter(locale);
        for (const char* name : zones) {
            zone.set(name);
            for (std::int64_t t : times)
                EXPECT_EQ(formatter.format(t), qtText(locale, t))
                    << locale.name().toStdString() << " " << name << " at " << t;
            EXPECT_EQ(formatter.format(now), qtText(locale, now)) << locale.name().toStdString() << " " << name;
        }
    }
}

// Many files share a day: a run of times through one day, across
// midnight and across a daylight-saving change, read through the
// formatter's day cache as a listing would.
TEST(LocalTimeFormatterTest, CachedDaysGiveTheSameTextsAsEachConversion)
{
    ZoneScope zone;
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    LocalTimeFormatter formatter(locale);
    for (const char* name : {"America/New_York", "Australia/Lord_Howe"}) {
        zone.set(name);
        for (std::int64_t t = 1772953200 - 2 * 86400; t < 1772953200 + 2 * 86400; t += 1799)
            ASSERT_EQ(formatter.format(t), qtText(locale, t)) << name << " at " << t;
    }
}

TEST(LocalTimeFormatterTest, FollowsAZoneChangeWhileRunning)
{
    ZoneScope zone;
    const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    LocalTimeFormatter formatter(locale);
    const std::int64_t summer = 1784563200;
    zone.set("Europe/Berlin");
    const std::string berlin = formatter.format(summer);
    EXPECT_EQ(berlin, qtText(locale, summer));
    zone.set("Asia/Kolkata");
    const std::string kolkata = formatter.format(summer);
    EXPECT_EQ(kolkata, qtText(locale, summer));
    EXPECT_NE(kolkata, berlin);
    zone.set("Europe/Berlin");
    EXPECT_EQ(formatter.format(summer), berlin);
}

// The formatter searches the environment again only when it may have
// changed: every way a program changes TZ must still be noticed, and the
// last text it keeps must go with the old zone.
TEST(LocalTimeFormatterTest, NoticesEveryWayTheEnvironmentChanges)
{
    ZoneScope zone;
    ::unsetenv("TARN_TEST_BEFORE");
    ::unsetenv("TARN_TEST_LAST");
    static char putBuffer[64] = "TZ=Europe/Berlin";
    struct Change {
        const char* name;
        void (*apply)();
    };
    const Change changes[] = {
        {"SetTZ", [] { ::setenv("TZ", "Europe/Berlin", 1); }},
        {"ReplaceTZ", [] { ::setenv("TZ", "Asia/Kolkata", 1); }},
        {"UnsetTZ", [] { ::unsetenv("TZ"); }},
        {"PutTZ", [] { ::putenv(putBuffer); }},
        {"EditThePutBuffer", [] { std::strcpy(putBuffer, "TZ=Asia/Tokyo"); }},
        {"TZAfterAnotherVariable",
         [] {
             ::unsetenv("TZ");
             ::setenv("TARN_TEST_BEFORE", "1", 1);
             ::setenv("TZ", "America/New_York", 1);
         }},
        {"EarlierVariableGoneThenTZChanged",
         [] {
             ::unsetenv("TARN_TEST_BEFORE");
             ::setenv("TZ", "Pacific/Chatham", 1);
         }},
        {"NoTZAndALastVariable",
         [] {
             ::unsetenv("TZ");
             ::setenv("TARN_TEST_LAST", "1", 1);
         }},
        {"LastVariableGoneThenTZAdded",
         [] {
             ::unsetenv("TARN_TEST_LAST");
             ::setenv("TZ", "Australia/Lord_Howe", 1);
         }},
    };
    const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    // Never looks at the zone file on its own: only what it sees of TZ
    // makes it read the zone again.
    LocalTimeFormatter formatter(locale, 3600 * 1000);
    const std::int64_t summer = 1784563200;
    std::string previous = formatter.format(summer);
    for (const Change& change : changes) {
        change.apply();
        const std::string text = formatter.format(summer);
        LocalTimeFormatter fresh(locale, 0);
        EXPECT_EQ(text, fresh.format(summer)) << change.name;
        if (&change != &changes[0]) {
            EXPECT_NE(text, previous) << change.name << " changes the zone";
        }
        previous = text;
    }
    ::unsetenv("TZ");  // drops the put buffer before the scope puts the old TZ back
}

}  // namespace
