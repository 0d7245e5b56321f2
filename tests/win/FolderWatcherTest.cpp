// The folder watcher: a burst of changes to one folder is reported once,
// parents before children; watches are shared and end with their last
// use; the limit and a folder that cannot be watched say no; a folder
// removed and made again can be watched again.
#include "win/FolderWatcher.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FolderWatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        ASSERT_TRUE(QDir().mkpath(temp.filePath("a/inner")));
        ASSERT_TRUE(QDir().mkpath(temp.filePath("b")));
    }

    std::string path(const char* name) const { return temp.filePath(name).toStdString(); }

    // Runs the event loop until the reports reach the given number, with a
    // generous bound for a loaded machine.
    bool reportsReach(std::size_t count)
    {
        QElapsedTimer clock;
        clock.start();
        while (reports.size() < count) {
            if (clock.elapsed() > 10000)
                return false;
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    QTemporaryDir temp;
    std::vector<std::string> reports;
};

TEST_F(FolderWatcherTest, ABurstOfChangesIsReportedOnceParentsFirst)
{
    win::FolderWatcher watcher([this](const std::string& folder) { reports.push_back(folder); });
    ASSERT_TRUE(watcher.watch(path("a/inner")));
    ASSERT_TRUE(watcher.watch(path("a")));
    ASSERT_TRUE(watcher.watch(path("b")));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(QDir().mkpath(temp.filePath("a/inner/n" + QString::number(i))));
    ASSERT_TRUE(QDir().mkpath(temp.filePath("a/new")));
    ASSERT_TRUE(reportsReach(2));
    // A later change marks the end: nothing more came of the burst.
    ASSERT_TRUE(QDir().mkpath(temp.filePath("b/new")));
    ASSERT_TRUE(reportsReach(3));
    EXPECT_EQ(reports, (std::vector<std::string>{path("a"), path("a/inner"), path("b")}));
}

TEST_F(FolderWatcherTest, WatchesAreSharedAndEndWithTheirLastUse)
{
    win::FolderWatcher watcher([this](const std::string& folder) { reports.push_back(folder); });
    ASSERT_TRUE(watcher.watch(path("a")));
    ASSERT_TRUE(watcher.watch(path("a")));
    EXPECT_EQ(watcher.count(), 1u);
    watcher.unwatch(path("a"));
    EXPECT_TRUE(watcher.isWatching(path("a")));
    watcher.unwatch(path("a"));
    EXPECT_FALSE(watcher.isWatching(path("a")));
    watcher.unwatch(path("a"));  // one use too many does no harm
    ASSERT_TRUE(QDir().mkpath(temp.filePath("a/late")));
    // A change to a folder still watched marks the end: the other one
    // was not reported.
    ASSERT_TRUE(watcher.watch(path("b")));
    ASSERT_TRUE(QDir().mkpath(temp.filePath("b/new")));
    ASSERT_TRUE(reportsReach(1));
    EXPECT_EQ(reports, std::vector<std::string>{path("b")});
}

TEST_F(FolderWatcherTest, TheLimitAndMissingFoldersRefuseAWatch)
{
    win::FolderWatcher watcher([](const std::string&) {}, 1);
    EXPECT_TRUE(watcher.watch(path("a")));
    EXPECT_FALSE(watcher.watch(path("b")));
    EXPECT_EQ(watcher.count(), 1u);
    watcher.unwatch(path("a"));
    EXPECT_FALSE(watcher.watch(path("missing")));
    EXPECT_TRUE(watcher.watch(path("b")));
}

TEST_F(FolderWatcherTest, AFolderRemovedAndMadeAgainIsWatchedAnew)
{
    win::FolderWatcher watcher([this](const std::string& folder) { reports.push_back(folder); });
    ASSERT_TRUE(watcher.watch(path("b")));
    ASSERT_TRUE(QDir(temp.filePath("b")).removeRecursively());
    ASSERT_TRUE(reportsReach(1));
    EXPECT_FALSE(watcher.isWatching(path("b")));
    ASSERT_TRUE(QDir().mkpath(temp.filePath("b")));
    ASSERT_TRUE(watcher.watch(path("b")));
    ASSERT_TRUE(QDir().mkpath(temp.filePath("b/again")));
    ASSERT_TRUE(reportsReach(2));
    EXPECT_EQ(reports.back(), path("b"));
}

}  // namespace
