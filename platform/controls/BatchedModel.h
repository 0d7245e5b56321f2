// The end-of-turn batching the list and tree view models share. The first
// few structural changes of an event-loop turn are reported row by row;
// after that the rest join one model reset, which ends when a view next
// reads the model (flush) or when the turn ends. Filling a control with
// thousands of items so costs one reset instead of a signal an item.
#pragma once

#include <QTimer>

namespace win {

template <class Model>
class BatchedModel : public Model {
public:
    using Model::Model;

    // Reports what is pending to the views: ends an open batch and whatever
    // else the model keeps back.
    virtual void flush() = 0;
    bool batchOpen() const { return m_resetOpen; }

protected:
    static constexpr int kRowByRowLimit = 16;

    // Counts a change for the current turn; true when it joins the batch
    // (the caller reports nothing), false when it is reported row by row.
    bool joinBatch()
    {
        if (m_resetOpen)
            return true;
        scheduleEndOfTurn();
        if (++m_changesThisTurn <= kRowByRowLimit)
            return false;
        openBatch();
        return true;
    }

    void openBatch()
    {
        if (m_resetOpen)
            return;
        this->beginResetModel();
        m_resetOpen = true;
        scheduleEndOfTurn();
    }

    // Ends the open batch; false when none was open. Models that close a
    // batch in their destructor call this there, while they are whole.
    bool closeBatch()
    {
        if (!m_resetOpen)
            return false;
        m_resetOpen = false;
        this->endResetModel();
        return true;
    }

    // Makes sure the turn's end flushes, without counting a change.
    void scheduleEndOfTurn()
    {
        if (m_turnScheduled)
            return;
        m_turnScheduled = true;
        QTimer::singleShot(0, this, [this] { endOfTurn(); });
    }

private:
    void endOfTurn()
    {
        m_turnScheduled = false;
        m_changesThisTurn = 0;
        flush();
    }

    bool m_resetOpen = false;      // beginResetModel was called, endResetModel is pending
    bool m_turnScheduled = false;  // endOfTurn is queued on the event loop
    int m_changesThisTurn = 0;     // structural changes reported since the last turn ended
};

}  // namespace win
