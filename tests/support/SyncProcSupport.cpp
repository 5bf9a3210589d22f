/*
 * Surrounds a real Synchronizer with parts a test can steer and inspect. Client ties them
 * together: the synchronizer works on its notepad, shows things to RecordingUi and talks to the
 * server through SpyService, which records each operation before passing it on or failing it.
 * ServerView reaches the same server by its own client, so its requests do not appear in the spy's
 * records. TimeText and TestClock share one base instant, which makes the times in a test
 * predictable.
 */
#include "tests/support/SyncProcSupport.h"

#include "store/StorageDate.h"
#include "sync/ListReaders.h"
#include "sync/ServiceClient.h"

namespace {

// Fixed, so a new TestClock's NowText() equals TimeText(0).
std::chrono::system_clock::time_point Base()
{
    StorageTime base;
    ParseStorageDate("2021-06-01 12:00:00", base);
    return *base;
}

} // namespace

// The third field records whether the question came between BeginBusy and EndBusy.
bool RecordingUi::AskYesNo(const wxString& text, const wxString& caption)
{
    questions.push_back({text, caption, busyDepth > 0});
    return answer;
}

void RecordingUi::ShowMessage(const wxString& text, const wxString& caption)
{
    messages.push_back({text, caption, busyDepth > 0});
}

void RecordingUi::ShowNotesUnreadable(const wxString& detail)
{
    unreadable.push_back(detail);
}

void RecordingUi::BeginBusy(const wxString& text)
{
    busyTexts.push_back(text);
    ++busyDepth;
}

// Depth is back at 0 when each BeginBusy had its EndBusy; busyEnds keeps counting, so it can be
// compared with the size of busyTexts.
void RecordingUi::EndBusy()
{
    --busyDepth;
    ++busyEnds;
}

void RecordingUi::OpenAddress(const wxString& address)
{
    addresses.push_back(address);
}

// Calls count from 0: with cancelAtProgress at 2, calls 0 and 1 answer true, call 2 and later ones
// false.
bool RecordingUi::Progress(const wxString& text, int, int)
{
    // A text repeated in a row is kept once, but one that comes back after another text is added
    // again.
    if (progressTexts.empty() || progressTexts.back() != text)
        progressTexts.push_back(text);
    // Runs before the cancel check, so the callback can still change the reply to this very call.
    if (onProgress)
        onProgress(text);
    const int call = progressCalls++;
    // The first match fixes the cancel point at the current call, so this call already answers
    // false and cancelWhen is not asked again.
    if (cancelAtProgress < 0 && cancelWhen && cancelWhen(text))
        cancelAtProgress = call;
    return cancelAtProgress < 0 || call < cancelAtProgress;
}

bool RecordingUi::StoreEdits()
{
    ++storeEditsCalls;
    return storeEdits ? storeEdits() : true;
}

void RecordingUi::ShowStatus(const wxString& text)
{
    statuses.push_back(text);
}

// Dropping the spy's own fault and failure first makes GetLastFault and GetLastFailure speak for
// the inner client again; the other operations do the same.
int SpyService::GetVerApi(const std::string& version, std::string& result)
{
    calls.push_back("getVerApi");
    m_fault.reset();
    m_failure.reset();
    versionsSent.push_back(version);
    const int rc = m_inner->GetVerApi(version, result);
    if (rc == 0 && versionAnswer)
        result = *versionAnswer;
    return rc;
}

int SpyService::GetList(const std::string& login, const std::string& password, const std::string& extra,
                        ListAnswer& answer)
{
    calls.push_back("getList");
    m_fault.reset();
    m_failure.reset();
    reportsSent.push_back(extra);
    const int rc = m_inner->GetList(login, password, extra, answer);
    // Only a successful answer is altered, so a real failure reaches the caller as it was.
    if (rc == 0 && listExtra1)
        answer.extra1 = *listExtra1;
    return rc;
}

int SpyService::GetNote(const std::string& login, const std::string& password, const std::string& id,
                        const std::string& extra, NoteAnswer& answer)
{
    calls.push_back("getNote");
    fetchedIds.push_back(id);
    // Comes before the look-up in failingNotes, so the hook can still make this fetch fail by
    // adding the id.
    if (beforeGetNote)
        beforeGetNote(id);
    m_fault.reset();
    m_failure.reset();
    if (failingNotes.count(id))
    {
        // The server is not asked at all here. The junk lets a test catch a caller that uses the
        // answer without checking the result code.
        answer = NoteAnswer{"junk title", "junk content", "1", "2000-01-01 00:00:00", "junk"};
        Fail(ServiceFailure::Kind::ClosedWithoutAnswer);
        return 12;
    }
    return m_inner->GetNote(login, password, id, extra, answer);
}

int SpyService::SetNote(const NoteUpload& note, std::string& extra)
{
    calls.push_back("setNote");
    uploads.push_back(note);
    m_fault.reset();
    m_failure.reset();
    // Refused before the inner client is called, so the server's note stays unchanged although the
    // attempt is in uploads.
    if (refuseUploads)
    {
        Fail(ServiceFailure::Kind::ServiceFault, *refuseUploads);
        return 1;
    }
    const int rc = m_inner->SetNote(note, extra);
    // The opposite case: the upload has already succeeded on the server, and only the caller is
    // told that it failed. A test can then check what a later run makes of a note that did arrive.
    if (loseUploadAnswers && rc == 0)
    {
        Fail(ServiceFailure::Kind::ClosedWithoutAnswer);
        return 28;
    }
    return rc;
}

void SpyService::Fail(ServiceFailure::Kind kind, const std::string& fault)
{
    ServiceFailure failure;
    failure.kind = kind;
    failure.address = m_address;
    failure.fault = fault;
    // Without a text m_fault stays unset, so GetLastFault still answers from the inner client
    // while GetLastFailure gives the made-up failure.
    if (!fault.empty())
        m_fault = fault;
    m_failure = failure;
}

int SpyService::Count(const std::string& operation) const
{
    int count = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& call : calls)
        count += call == operation;
    return count;
}

// An argument of 90 stands for 12:01:30 on the base day; negative values give earlier times.
std::string TimeText(int secondsAfterBase)
{
    return FormatStorageDate(Base() + std::chrono::seconds(secondsAfterBase));
}

TestClock::TestClock() : m_now(Base())
{
    // The lambda reads m_now through this, so Advance takes effect at once. The object must
    // outlive its installation, which is why the destructor removes it, and a copy would not drive
    // the clock.
    SetStorageClock([this] { return m_now; });
}

TestClock::~TestClock()
{
    SetStorageClock({});
}

std::string TestClock::NowText() const
{
    return FormatStorageDate(m_now);
}

std::unique_ptr<WebService> MakeTestClient(const std::string& baseUrl)
{
    ServiceLimits limits;
    limits.connectMs = 5000;
    limits.sendMs = 5000;
    limits.receiveMs = 10000;
    limits.transferMs = 10000;
    return std::make_unique<ServiceClient>(baseUrl, limits);
}

Client::Client(const std::string& path, const std::string& baseUrl, const std::string& login,
               const std::string& password)
{
    EXPECT_TRUE(db.Open(path)) << db.GetErrorMessage();
    EXPECT_TRUE(db.CreateTables()) << db.GetErrorMessage();
    // Either one is enough to store an account, so a test can set up one with a missing login or
    // password. With both empty, whatever account the file already has is left alone.
    if (!login.empty() || !password.empty())
    {
        EXPECT_TRUE(db.SetAccount(login, password, true)) << db.GetErrorMessage();
    }
    auto service = std::make_unique<SpyService>(MakeTestClient(baseUrl), baseUrl);
    // Taken before ownership moves to the synchronizer; the pointer is valid only as long as the
    // synchronizer keeps the service.
    spy = service.get();
    // The synchronizer gets plain pointers to db, ui and settings. They are declared before it in
    // Client, so it is destroyed first and never outlives them.
    synchronizer = std::make_unique<Synchronizer>(&db, &ui, &settings, std::move(service),
                                                  "http://www.brindlet.example/help/download");
}

void Client::Put(const std::string& id, const std::string& subject, const std::string& text,
                 const std::string& time, bool deleted, const std::string& category)
{
    Entry entry;
    entry.id = id;
    entry.subject = subject;
    entry.text = text;
    entry.category = category;
    entry.deleted = deleted;
    ASSERT_TRUE(ParseStorageDate(time, entry.date)) << time;
    entry.updated = entry.date;
    ASSERT_TRUE(db.SetEntry(entry)) << db.GetErrorMessage();
}

// Looks through the list first, so an unknown id gives nullopt without failing the test, while a
// listed row that cannot be read does fail it. The list includes deleted notes.
std::optional<Entry> Client::Get(const std::string& id)
{
    std::vector<Entry> all;
    db.GetEntries(Entry(), NotepadDb::CRITERIA_ALL, all, NotepadDb::NO_LIMIT);
    for (const Entry& row : all)
    {
        if (row.id == id)
        {
            Entry whole;
            whole.id = id;
            EXPECT_TRUE(db.GetEntry(whole)) << db.GetErrorMessage();
            return whole;
        }
    }
    return std::nullopt;
}

std::map<std::string, std::string> Client::LiveNotes()
{
    std::map<std::string, std::string> live;
    std::vector<Entry> all;
    EXPECT_GE(db.GetEntries(Entry(), NotepadDb::CRITERIA_ALL, all, NotepadDb::NO_LIMIT), 0);
    for (const Entry& row : all)
    {
        if (row.deleted)
            continue;
        // The listed row supplies the id and deleted flag; subject and text come from a second
        // read of the whole note.
        Entry whole;
        whole.id = row.id;
        db.GetEntry(whole);
        live[row.id] = whole.subject + "\n" + whole.text;
    }
    return live;
}

ServerView::ServerView(const std::string& baseUrl, const std::string& login, const std::string& password)
    : m_client(MakeTestClient(baseUrl)), m_login(login), m_password(password)
{}

void ServerView::Put(const std::string& id, const std::string& date, const std::string& deleted,
                     const std::string& title, const std::string& content, const std::string& cat)
{
    std::string extra;
    const NoteUpload note{m_login, m_password, id, deleted, title, content, cat, date, ""};
    ASSERT_EQ(m_client->SetNote(note, extra), 0) << m_client->GetLastError();
}

// Lists the account, then fetches each note singly, so three notes take four requests. Date and
// deleted flag come from the list, while title, content and category come from the fetched note.
std::map<std::string, RemoteNote> ServerView::Notes()
{
    std::map<std::string, RemoteNote> notes;
    ListAnswer list;
    EXPECT_EQ(m_client->GetList(m_login, m_password, "", list), 0) << m_client->GetLastError();
    for (const NoteListItem& item : ReadNoteList(list.result))
    {
        NoteAnswer answer;
        EXPECT_EQ(m_client->GetNote(m_login, m_password, item.id, "", answer), 0) << m_client->GetLastError();
        notes[item.id] = RemoteNote{item.date, item.deleted, answer.title, answer.content, answer.cat};
    }
    return notes;
}
