// The list view's item model: how changes reach the views (row by row for
// a few, one reset for a burst), and what the views read from it.
#include "controls/CommCtrl.h"
#include "controls/ListViewModel.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using win::ListColumn;
using win::ListItem;
using win::ListItemStore;
using win::ListViewModel;

// Fills column 0 only, so a test that needs a second column appends to the texts or writes through
// the store.
ListItem named(const std::string& text)
{
    ListItem it;
    it.texts.push_back(text);
    return it;
}

// Counts the change reports a view would receive.
struct SignalCounts {
    int resets = 0;
    int rowsInserted = 0;
    int rowsRemoved = 0;
    int dataChanged = 0;
    // Stays -1 until a dataChanged arrives. Each later report overwrites the pair, so it describes
    // the latest one only.
    int lastDataFirst = -1;
    int lastDataLast = -1;

    // The lambdas keep this object's address and nothing disconnects them, so the counter must
    // stay where it was built and the model must not report after it is gone. Build it after the
    // setup changes, or those are counted too.
    explicit SignalCounts(ListViewModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { ++resets; });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this] { ++rowsInserted; });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this] { ++rowsRemoved; });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [this](const QModelIndex& a, const QModelIndex& b) {
            ++dataChanged;
            lastDataFirst = a.row();
            lastDataLast = b.row();
        });
    }
};

// Delivers the events already pending, which is when the model closes an open batch and sends its
// held-back reports.
void runOneTurn() { QCoreApplication::processEvents(); }

class ListViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        runOneTurn();  // start each test at a fresh event-loop turn
        model.insertColumn(0, ListColumn{"Name", 150, LVCFMT_LEFT});
        model.insertColumn(1, ListColumn{"Size", 80, LVCFMT_RIGHT});
        // Anything the column inserts left pending is delivered here, before a test attaches its
        // counters.
        runOneTurn();
    }

    // Declared before the model, which reads its rows from it: members are destroyed in reverse
    // order, so the store outlives the model.
    ListItemStore store;
    ListViewModel model{store};
};

TEST_F(ListViewModelTest, ClearAndRefillIsOneResetAtTheNextTurn)
{
    for (int i = 0; i < 5; ++i)
        model.insertItem(i, named("old"));
    runOneTurn();
    QTreeView view;
    view.setModel(&model);
    SignalCounts counts(model);

    model.removeAllItems();
    int folders = 0;
    // Even numbers go in at the growing front block and odd ones at the end, so 0, 2, 4... fill
    // rows 0 to 49999 and 1, 3, 5... follow; hence "1" at row 50000. This works only if rowCount()
    // is up to date while the batch is still open.
    for (int i = 0; i < 100000; ++i)
        model.insertItem(i % 2 ? model.rowCount() : folders++, named(std::to_string(i)));
    EXPECT_TRUE(model.batchOpen());
    EXPECT_EQ(counts.resets, 0);
    runOneTurn();
    EXPECT_FALSE(model.batchOpen());
    EXPECT_EQ(counts.resets, 1);
    EXPECT_EQ(counts.rowsInserted, 0);
    EXPECT_EQ(view.model()->rowCount(), 100000);
    EXPECT_EQ(model.index(0, 0).data().toString(), "0");
    EXPECT_EQ(model.index(50000, 0).data().toString(), "1");
}

TEST_F(ListViewModelTest, AFewInsertsAreReportedRowByRow)
{
    SignalCounts counts(model);
    model.insertItem(0, named("b"));
    model.insertItem(0, named("a"));
    model.insertItem(2, named("c"));
    // The rows go b, then a b, then a b c; removing row 1 leaves a c.
    model.removeItem(1);
    EXPECT_FALSE(model.batchOpen());
    EXPECT_EQ(counts.rowsInserted, 3);
    EXPECT_EQ(counts.rowsRemoved, 1);
    EXPECT_EQ(counts.resets, 0);
    EXPECT_EQ(model.index(1, 0).data().toString(), "c");
}

TEST_F(ListViewModelTest, ABurstSwitchesToOneResetAndAViewStaysConsistent)
{
    QTreeView view;
    view.setModel(&model);
    SignalCounts counts(model);
    for (int i = 0; i < 200; ++i)
        model.insertItem(0, named(std::to_string(i)));
    EXPECT_TRUE(model.batchOpen());
    model.flush();  // a view question cannot wait for the next turn
    EXPECT_FALSE(model.batchOpen());
    // The first inserts are still reported singly until the burst is noticed. The bounds leave the
    // exact switching point open.
    EXPECT_GT(counts.rowsInserted, 0);
    EXPECT_LT(counts.rowsInserted, 200);
    EXPECT_EQ(counts.resets, 1);
    EXPECT_EQ(view.model()->rowCount(), 200);
    EXPECT_EQ(model.index(0, 0).data().toString(), "199");
    EXPECT_EQ(model.index(199, 0).data().toString(), "0");
    // The next turn starts row by row again.
    runOneTurn();
    model.insertItem(0, named("late"));
    EXPECT_FALSE(model.batchOpen());
}

TEST_F(ListViewModelTest, DataChangesAreCoalescedIntoOneReport)
{
    for (int i = 0; i < 10; ++i)
        model.insertItem(i, named("x"));
    runOneTurn();
    SignalCounts counts(model);
    // Writing to the store alone tells the model nothing; itemChanged() has to follow.
    store.setText(7, 1, "7 KB");
    model.itemChanged(7);
    store.setText(3, 1, "3 KB");
    // Row 7 is reported before row 3, yet the merged range must run from 3 to 7. It also covers
    // the untouched rows between them.
    model.itemChanged(3);
    EXPECT_EQ(counts.dataChanged, 0);
    runOneTurn();
    EXPECT_EQ(counts.dataChanged, 1);
    EXPECT_EQ(counts.lastDataFirst, 3);
    EXPECT_EQ(counts.lastDataLast, 7);
    EXPECT_EQ(model.index(7, 1).data().toString(), "7 KB");
}

TEST_F(ListViewModelTest, ViewsReadTextsAlignmentHeadersAndIcons)
{
    ListItem it = named("readme.txt");
    it.texts.push_back("2 KB");
    it.image = 4;
    model.insertItem(0, it);
    // The pixmap is as wide as the image index, so a width of 4 below shows that the item's own
    // index reached the provider.
    model.setDecorationProvider([](int image) {
        QPixmap pixmap(image, image);
        return QVariant(pixmap);
    });

    EXPECT_EQ(model.index(0, 1).data().toString(), "2 KB");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Size");
    // The mask drops any vertical alignment bits, leaving just the horizontal part to compare.
    EXPECT_EQ(model.index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(model.index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    EXPECT_EQ(model.index(0, 0).data(Qt::DecorationRole).value<QPixmap>().width(), 4);
    EXPECT_FALSE(model.index(0, 1).data(Qt::DecorationRole).isValid());
    // Bytes that are not UTF-8 still display (with replacement characters).
    store.setText(0, 0, std::string("bad\xff", 4));
    EXPECT_TRUE(model.index(0, 0).data().toString().startsWith("bad"));
}

TEST_F(ListViewModelTest, LabelEditingFollowsTheEditableFlag)
{
    model.insertItem(0, named("old"));
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    model.setLabelsEditable(true);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    // Only column 0 holds the label, so the flag leaves the other columns read-only.
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    // Labels change through the control's editor window, never the model.
    EXPECT_FALSE(model.setData(model.index(0, 0), QString("new"), Qt::EditRole));
    EXPECT_EQ(store.item(0)->text(0), "old");
}

}  // namespace
