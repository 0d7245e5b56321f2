// Shared pieces of the framework tests: the ids of the test resources, a
// dialog seam that records message boxes and answers file dialogs, and an
// application object with a settings folder of its own.
#pragma once

#include "framework/afxwin.h"
#include "win/CommonDialogs.h"

#include <QTemporaryDir>
#include <QtGlobal>

#include <deque>
#include <string>
#include <vector>

namespace framework_test {

constexpr UINT IDR_TESTFRAME = 300;        // menu, accelerators and document string
constexpr UINT ID_TEST_UNHANDLED = 32800;  // a menu command nobody handles

class RecordingSeam : public win::DialogSeam {
public:
    RecordingSeam() : m_previous(win::setDialogSeam(this)) {}
    ~RecordingSeam() override { win::setDialogSeam(m_previous); }

    bool chooseFile(const win::FileDialogRequest& request, std::string& chosenPath) override
    {
        requests.push_back(request);
        if (fileAnswers.empty())
            return false;
        chosenPath = fileAnswers.front();
        fileAnswers.pop_front();
        return true;
    }

    int messageBox(HWND, const std::string& text, const std::string& caption, UINT) override
    {
        messages.push_back(text);
        captions.push_back(caption);
        return boxAnswer;
    }

    std::vector<win::FileDialogRequest> requests;
    std::deque<std::string> fileAnswers;
    std::vector<std::string> messages;
    std::vector<std::string> captions;
    int boxAnswer = IDOK;

private:
    win::DialogSeam* m_previous;
};

// Points the settings store at a temporary folder for the test's lifetime.
class ScratchSettings {
public:
    ScratchSettings() : m_saved(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    }
    ~ScratchSettings() { qputenv("XDG_CONFIG_HOME", m_saved); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

}  // namespace framework_test
