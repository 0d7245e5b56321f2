// Documents in a single-document program: titles, saving through a
// temporary file and a rename, the framework's failure messages, and the
// reuse of the one document and view across File New and File Open.
#include "FrameworkTestSupport.h"

#include "framework/CRecentFileList.h"
#include "framework/CSingleDocTemplate.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using framework_test::IDR_TESTFRAME;

// Its whole content is one string, so a test can compare what was stored with what is read back.
class CTextDoc : public CDocument {
    DECLARE_DYNCREATE(CTextDoc)
public:
    void Serialize(CArchive& archive) override
    {
        if (archive.IsLoading()) {
            archive >> text;
            return;
        }
        archive << text;
        // A store that breaks off half-way, as a full disk would.
        if (failWhileStoring) {
            // Pushes the text out of the archive's buffer first, so the exception comes after data
            // has been written and not before the file was touched.
            archive.Flush();
            AfxThrowFileException(CFileException::diskFull);
        }
    }
    CString text;
    // Stays set until a test clears it, so each later store fails as well.
    bool failWhileStoring = false;
};
IMPLEMENT_DYNCREATE(CTextDoc, CDocument)

class CCountingView : public CView {
    DECLARE_DYNCREATE(CCountingView)
public:
    void OnDraw(CDC*) override {}
    // Counts how often the view is started afresh, which tells a reused view that was renewed from
    // one that was left alone.
    void OnInitialUpdate() override
    {
        ++initialUpdates;
        CView::OnInitialUpdate();
    }
    int initialUpdates = 0;
};
IMPLEMENT_DYNCREATE(CCountingView, CView)

class CDocApp : public CWinApp {
public:
    // The name reappears in the window caption, as in "Untitled - Testapp", and as the caption of
    // message boxes.
    CDocApp() : CWinApp("Testapp") {}
    DECLARE_MESSAGE_MAP()
};
// Lets the tests send File New and File Open to the frame as WM_COMMAND and have the application
// object answer them.
BEGIN_MESSAGE_MAP(CDocApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
END_MESSAGE_MAP()

std::string readFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // The marker keeps a file that can't be opened apart from an empty one, which gives "".
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
}

// Returns void because ASSERT_TRUE needs that. A failed open ends only this helper, while the
// calling test goes on. The file is closed on return, so the contents are on disk for the next
// step.
void writeFile(const std::string& path, const std::string& contents)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents.data(), qint64(contents.size()));
}

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because the tests read m_pRecentFileList; the list keeps up to four names.
        app.LoadStdProfileSettings(4);
        app.AddDocTemplate(new CSingleDocTemplate(IDR_TESTFRAME, RUNTIME_CLASS(CTextDoc), RUNTIME_CLASS(CFrameWnd),
                                                  RUNTIME_CLASS(CCountingView)));
        // Makes document, frame and view in one step and sets m_pMainWnd, from which the pointers
        // below are taken.
        app.OnFileNew();
        frame = static_cast<CFrameWnd*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        // These casts are unchecked and rely on the classes named in the template above, so change
        // both together.
        doc = static_cast<CTextDoc*>(frame->GetActiveDocument());
        view = static_cast<CCountingView*>(frame->GetActiveView());
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        // The test that closes the main window has already left this null.
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        // Takes out the WM_QUIT that closing the main window leaves behind, as it could end the
        // message loop of a later test in the same process.
        MSG msg;
        ::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }

    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    CString caption() const
    {
        CString text;
        frame->GetWindowText(text);
        return text;
    }
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be seen.
    // QDir sorts by name, which the expected lists rely on.
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    // Settings, seam and folder are declared before the application, so they exist when it is
    // constructed and outlast its destruction.
    framework_test::ScratchSettings settings;
    framework_test::RecordingSeam seam;
    QTemporaryDir dir;
    CDocApp app;
    CFrameWnd* frame = nullptr;
    CTextDoc* doc = nullptr;
    CCountingView* view = nullptr;
};

TEST_F(DocumentTest, ANewDocumentIsUntitledAndTheCaptionNamesItFirst)
{
    EXPECT_EQ(doc->GetTitle(), "Untitled");
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_EQ(caption(), "Untitled - Testapp");
    EXPECT_EQ(view->GetDocument(), doc);
    // The one update comes from the OnFileNew() in SetUp().
    EXPECT_EQ(view->initialUpdates, 1);
}

TEST_F(DocumentTest, SavingWritesTheFileAndOpeningReadsItBack)
{
    const std::string target = path("story.doc");
    doc->text = "once upon a time";
    doc->SetModifiedFlag();
    ASSERT_TRUE(doc->DoSave(target.c_str()));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), target.c_str());
    EXPECT_EQ(caption(), "story.doc - Testapp");
    // The exact list also proves that no temporary file is left beside the saved one.
    EXPECT_EQ(filesInDir(), QStringList{"story.doc"});

    // Opening the path the document already has does not read it again.
    doc->text = "replaced in memory";
    ASSERT_EQ(app.OpenDocumentFile(target.c_str()), doc);
    EXPECT_EQ(doc->text, "replaced in memory");
    // Drops the path, so the next open has to read the file. The text was changed without setting
    // the modified flag, so no question about saving comes up.
    app.OnFileNew();
    ASSERT_EQ(app.OpenDocumentFile(target.c_str()), doc);
    EXPECT_EQ(doc->text, "once upon a time");
    EXPECT_EQ((*app.m_pRecentFileList)[0], target.c_str());
}

struct FailedSaveCase {
    const char* name;
    bool intoFileParent;  // the target's folder is a regular file
    bool serializeFails;
};

// The two cases fail at different points: one target can't be created at all, the other breaks off
// after part of the data has been written.
TEST_F(DocumentTest, AFailedSaveLeavesTheOldFileWholeAndSaysSo)
{
    const FailedSaveCase cases[] = {
        {"folder is a file", true, false},
        {"serializing breaks off", false, true},
    };
    const std::string existing = path("keep.doc");
    writeFile(existing, "old contents");
    writeFile(path("plainfile"), "not a folder");
    for (const FailedSaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        seam.messages.clear();
        doc->text = "new contents";
        doc->failWhileStoring = c.serializeFails;
        // A path below a regular file fails even for root, which a folder without write permission
        // would not.
        const std::string target = c.intoFileParent ? path("plainfile") + "/inside.doc" : existing;
        EXPECT_FALSE(doc->DoSave(target.c_str()));
        EXPECT_EQ(seam.messages, std::vector<std::string>{"Failed to save document."});
        // Compares against as many copies as there are captions, so each one must be "Testapp"
        // whatever their number.
        EXPECT_EQ(seam.captions, std::vector<std::string>(seam.captions.size(), "Testapp"));
        EXPECT_EQ(readFile(existing), "old contents");
        EXPECT_EQ(filesInDir(), (QStringList{"keep.doc", "plainfile"}));
        // A failed save must not make the target the document's path, or a later plain save would
        // go there.
        EXPECT_TRUE(doc->GetPathName().IsEmpty());
    }
}

// Things at a document's path that are no regular file. Each maker returns
// false when this machine cannot make one (a device node needs root).
struct SpecialFile {
    // Used both as the trace text and as the file name in the scratch folder, so it must be unique
    // and hold no slash.
    const char* kind;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    bool (*make)(const std::string& path);
};

bool makeSocket(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Keeps one byte free for the terminator: with a 108-byte sun_path, 107 characters fit and 108
    // are refused.
    if (fd < 0 || path.size() >= sizeof address.sun_path)
        return false;
    // copy() writes no terminator; the zeroed address supplies it.
    path.copy(address.sun_path, path.size());
    // It is bind() that creates the entry in the file system.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);  // the socket file stays
    return bound;
}

const SpecialFile kSpecialFiles[] = {
    {"FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
    {"socket", makeSocket},
    {"device", [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
    {"folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; }},
    {"dangling link", [](const std::string& p) { return ::symlink("nowhere", p.c_str()) == 0; }},
};

mode_t modeOf(const std::string& path)
{
    // lstat looks at a link itself. With stat a dangling link would give 0 before and after, and
    // the comparison would prove nothing.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// Neither opening nor saving waits on such a thing (a FIFO without a writer
// would block either for good) or replaces it with a regular file: both are
// refused with the framework's usual message, and nothing else is left.
TEST_F(DocumentTest, SpecialFilesAreRefusedForOpenAndSaveWithoutBlocking)
{
    for (const SpecialFile& special : kSpecialFiles) {
        SCOPED_TRACE(special.kind);
        const std::string target = path(special.kind);
        // A kind that can't be made fails the test, but the remaining kinds are still tried.
        if (!special.make(target)) {
            ADD_FAILURE_AT(__FILE__, __LINE__) << "cannot make a " << special.kind << " here";
            continue;
        }
        const mode_t before = modeOf(target);
        seam.messages.clear();
        EXPECT_EQ(app.OpenDocumentFile(target.c_str()), nullptr);
        EXPECT_EQ(seam.messages, std::vector<std::string>{"Failed to open document."});
        EXPECT_EQ(doc->GetTitle(), "Untitled");
        EXPECT_TRUE((*app.m_pRecentFileList)[0].IsEmpty());

        seam.messages.clear();
        EXPECT_FALSE(doc->DoSave(target.c_str()));
        EXPECT_EQ(seam.messages, std::vector<std::string>{"Failed to save document."});
        // The mode includes the file type, so this also catches a FIFO or link that was replaced
        // by a regular file.
        EXPECT_EQ(modeOf(target), before);
        EXPECT_TRUE(doc->GetPathName().IsEmpty());
    }
    // QDir::System is needed to list FIFOs, sockets, devices and dangling links. Of the five kinds
    // the folder is left out by the filter, so four names are expected.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
              int(std::size(kSpecialFiles)) - 1)
        << "no temporary file stays beside them (the folder is no file)";
}

TEST_F(DocumentTest, FileNewAndFileOpenReuseTheDocumentAndView)
{
    const std::string file = path("first.txt");
    // An empty file holds no stored string, yet opening it has to succeed.
    writeFile(file, "");
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    ASSERT_EQ(app.OpenDocumentFile(file.c_str()), doc);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(view->GetDocument(), doc);
    // One update each from SetUp(), the File New command and the open.
    EXPECT_EQ(view->initialUpdates, 3);
    EXPECT_EQ(doc->GetTitle(), "first.txt");
    EXPECT_EQ(caption(), "first.txt - Testapp");
    EXPECT_EQ(app.m_pMainWnd, frame);
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);
}

TEST_F(DocumentTest, OpeningAnUnreadablePathReportsAndKeepsTheDocument)
{
    const std::string locked = path("locked.txt");
    writeFile(locked, "secret");
    ::chmod(locked.c_str(), 0);
    std::vector<std::string> paths = {path("missing.txt")};
    // Permissions do not stop root, so the locked file only counts for others.
    if (::geteuid() != 0)
        paths.push_back(locked);
    for (const std::string& unreadable : paths) {
        SCOPED_TRACE(unreadable);
        seam.messages.clear();
        // The open must fail without giving up the current document, so title, active document and
        // recent list are checked afterwards.
        EXPECT_EQ(app.OpenDocumentFile(unreadable.c_str()), nullptr);
        EXPECT_EQ(seam.messages, std::vector<std::string>{"Failed to open document."});
        EXPECT_EQ(doc->GetTitle(), "Untitled");
        EXPECT_EQ(frame->GetActiveDocument(), doc);
        EXPECT_TRUE((*app.m_pRecentFileList)[0].IsEmpty());
    }
}

TEST_F(DocumentTest, FileOpenAndSaveAsAskThroughTheFileDialog)
{
    const std::string chosen = path("picked.txt");
    writeFile(chosen, "");
    // Each file dialog takes its answer from this queue; with none left it counts as cancelled,
    // which the last step below uses.
    seam.fileAnswers.push_back(chosen);
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    // An assertion and not an expectation, since the next lines index the request.
    ASSERT_EQ(seam.requests.size(), 1u);
    EXPECT_FALSE(seam.requests[0].save);
    EXPECT_TRUE(seam.requests[0].fileMustExist);
    ASSERT_FALSE(seam.requests[0].filters.empty());
    EXPECT_EQ(seam.requests[0].filters.back(), (std::pair<std::string, std::string>{"All Files (*.*)", "*"}));
    EXPECT_EQ(doc->GetPathName(), chosen.c_str());

    const std::string copy = path("copy.txt");
    seam.fileAnswers.push_back(copy);
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    ASSERT_EQ(seam.requests.size(), 2u);
    EXPECT_TRUE(seam.requests[1].save);
    // With a path already set, Save As starts from that file and not just from its folder.
    EXPECT_EQ(seam.requests[1].initialPath, chosen);
    EXPECT_EQ(doc->GetPathName(), copy.c_str());
    EXPECT_EQ((*app.m_pRecentFileList)[0], copy.c_str());
    // Only checks that the copy exists; its contents are not compared.
    EXPECT_NE(readFile(copy), "<missing>");

    // A cancelled dialog changes nothing.
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    EXPECT_EQ(doc->GetPathName(), copy.c_str());
}

// The dialogs start where the user last worked: the most recent
// document's folder, else home; never the process's working folder.
TEST_F(DocumentTest, FileDialogsStartInTheRecentDocumentsFolderOrHome)
{
    QTemporaryDir home;
    struct HomeForTheTest {
        explicit HomeForTheTest(const QString& path) { qputenv("HOME", path.toUtf8()); }
        // Restores the variable in a destructor, so it also happens when an ASSERT leaves the test
        // early.
        ~HomeForTheTest() { qputenv("HOME", saved); }
        // Member initializers run before the constructor's body, so this still reads the old
        // value.
        QByteArray saved = qgetenv("HOME");
    } homeForTheTest(home.path());
    const std::string homePath = home.path().toStdString();
    // If the two were the same folder, the checks could not tell home from the working folder.
    ASSERT_NE(QDir::currentPath().toStdString(), homePath);

    // No answers are queued in this test, so each dialog is cancelled and only its starting place
    // is looked at.
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    ASSERT_EQ(seam.requests.size(), 1u);
    EXPECT_EQ(seam.requests[0].initialPath, homePath) << "nothing recent yet";
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    ASSERT_EQ(seam.requests.size(), 2u);
    // rfind with position 0 is a "starts with" test; it leaves open what follows "Untitled", such
    // as an extension.
    EXPECT_EQ(seam.requests[1].initialPath.rfind(homePath + "/Untitled", 0), 0u) << seam.requests[1].initialPath;

    QDir(dir.path()).mkdir("work");
    const std::string recent = path("work/recent.txt");
    writeFile(recent, "");
    ASSERT_NE(app.OpenDocumentFile(recent.c_str()), nullptr);
    // The new document has no path, so the folder expected next can only come from the recent
    // list.
    app.OnFileNew();
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    ASSERT_EQ(seam.requests.size(), 3u);
    EXPECT_EQ(seam.requests[2].initialPath, path("work"));
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    ASSERT_EQ(seam.requests.size(), 4u);
    EXPECT_EQ(seam.requests[3].initialPath.rfind(path("work") + "/Untitled", 0), 0u) << seam.requests[3].initialPath;

    // A recent folder that is gone sends the dialog home again.
    ASSERT_TRUE(QDir(dir.filePath("work")).removeRecursively());
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    ASSERT_EQ(seam.requests.size(), 5u);
    EXPECT_EQ(seam.requests[4].initialPath, homePath);
}

struct AskCase {
    int answer;
    // Whether the document was replaced: its modified flag is cleared and the view gets one more
    // initial update.
    bool renewed;
};

TEST_F(DocumentTest, AModifiedDocumentAsksBeforeItIsReplaced)
{
    // The order matters: IDCANCEL leaves the document modified, while IDNO discards the change and
    // leaves it unmodified for the check after the loop.
    const AskCase cases[] = {{IDCANCEL, false}, {IDNO, true}};
    for (const AskCase& c : cases) {
        SCOPED_TRACE(c.answer);
        seam.messages.clear();
        seam.boxAnswer = c.answer;
        doc->text = "unsaved";
        doc->SetModifiedFlag();
        const int updates = view->initialUpdates;
        app.OnFileNew();
        EXPECT_EQ(seam.messages, std::vector<std::string>{"Save changes to Untitled?"});
        // BOOL may hold any nonzero value for true, so it is compared with FALSE to get a real
        // bool.
        EXPECT_EQ(doc->IsModified() == FALSE, c.renewed);
        EXPECT_EQ(view->initialUpdates, updates + (c.renewed ? 1 : 0));
    }
    // An unmodified document never asks.
    seam.messages.clear();
    app.OnFileNew();
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(DocumentTest, ClosingTheMainWindowEndsDocumentFrameAndLoop)
{
    // Saved beforehand, because the frame pointer must not be used once the window has closed.
    HWND frameHandle = frame->m_hWnd;
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(frameHandle));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.GetOpenDocumentCount(), 0);
    MSG msg{};
    // The filter lets only WM_QUIT through, so other queued messages can't be mistaken for it.
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 0u);
}

}  // namespace
