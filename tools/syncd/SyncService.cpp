/*
 * Answers the note operations against a ServerStore, with no knowledge of SOAP. An operation on
 * notes first passes through Authenticate, which puts the optional throttle around CheckPassword,
 * and touches notes only once that succeeds. Failure travels as false plus a fault text, and that
 * text also decides whether a failed login is counted against the caller. The version answer needs
 * no account. The service keeps no changing state of its own: the store, the hasher and the
 * throttle are shared by the calling threads.
 */
#include "tools/syncd/SyncService.h"

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

std::string NowText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills this thread's own tm; localtime would hand out one buffer shared by the
    // workers.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

/// Numbers of a dotted version; false when a piece is not a number.
bool ParseVersion(const std::string& text, std::vector<unsigned long>& numbers)
{
    numbers.clear();
    std::string piece;
    // Runs one step past the end so that the end closes the last piece just as a dot does: "1.10"
    // gives 1 and 10, while "", "1." and "1..2" fail on an empty piece.
    for (std::size_t i = 0; i <= text.size(); ++i)
    {
        if (i == text.size() || text[i] == '.')
        {
            // Nine digits at most: 999999999 fits an unsigned long even of 32 bits, so std::stoul
            // cannot throw.
            if (piece.empty() || piece.size() > 9)
                return false;
            numbers.push_back(std::stoul(piece));
            piece.clear();
        }
        else if (text[i] >= '0' && text[i] <= '9')
        {
            piece.push_back(text[i]);
        }
        else
        {
            return false;
        }
    }
    return true;
}

/// The value of "ver" in "ver@1.1.0.0"; "" when absent.
std::string VersionOf(const std::string& keyList)
{
    const std::string key = "ver@";
    if (keyList.compare(0, key.size(), key) != 0)
        return std::string();
    const std::string rest = keyList.substr(key.size());
    return rest.substr(0, rest.find('@'));
}

/// The note list is "id,date,deleted|...": a separator inside a part would
/// corrupt it for every client.
bool FitsNoteList(const std::string& text)
{
    return text.find_first_of(",|") == std::string::npos;
}

} // namespace

const char* const kWrongLoginFault = "Wrong login or password";
const char* const kThrottledFault = "Too many failed logins, try again later";

bool VersionAtLeast(const std::string& version, const std::string& minimum)
{
    // An unreadable version on either side counts as too old, so a client that sends no "ver@" is
    // refused, and so is everyone if the minimum itself cannot be parsed.
    std::vector<unsigned long> have;
    std::vector<unsigned long> need;
    if (!ParseVersion(version, have) || !ParseVersion(minimum, need))
        return false;
    for (std::size_t i = 0; i < std::max(have.size(), need.size()); ++i)
    {
        const unsigned long a = i < have.size() ? have[i] : 0;
        const unsigned long b = i < need.size() ? need[i] : 0;
        if (a != b)
            return a > b;
    }
    return true;
}

SyncService::SyncService(ServerStore& store, PasswordHasher& hasher, const SyncServiceConfig& config,
                         LoginThrottle* throttle)
    : m_store(store), m_hasher(hasher), m_config(config), m_throttle(throttle)
{}

std::string SyncService::VersionAnswer(const std::string& version) const
{
    const bool accepted = VersionAtLeast(VersionOf(version), m_config.minVersion);
    return std::string("ver@") + (accepted ? "1" : "0") + "@date@" + NowText() + "@message@"
           + m_config.message;
}

bool SyncService::AddAccount(const std::string& login, const std::string& password, std::string& error)
{
    if (login.empty() || password.empty())
    {
        error = "login and password must not be empty";
        return false;
    }
    const std::string hash = m_hasher.Hash(password);
    // An empty hash means failure and must stop here, before SetAccount could replace a working
    // password with it.
    if (hash.empty())
    {
        error = "cannot hash the password";
        return false;
    }
    if (!m_store.SetAccount(login, hash))
    {
        error = m_store.ErrorMessage();
        return false;
    }
    return true;
}

bool SyncService::Authenticate(const std::string& login, const std::string& password,
                               const std::string& address, std::string& fault)
{
    if (!m_throttle)
        return CheckPassword(login, password, fault);
    // Asked before the password is looked at: a blocked caller costs no store lookup or hash
    // check, and is refused even with the right password.
    if (!m_throttle->Allows(login, address))
    {
        fault = kThrottledFault;
        return false;
    }
    if (CheckPassword(login, password, fault))
    {
        m_throttle->RecordSuccess(login, address);
        return true;
    }
    // Storage failures are the server's, not the caller's.
    if (fault == kWrongLoginFault)
        m_throttle->RecordFailure(login, address);
    return false;
}

bool SyncService::CheckPassword(const std::string& login, const std::string& password, std::string& fault)
{
    std::string hash;
    switch (m_store.GetPasswordHash(login, hash))
    {
    case Lookup::Found:
        if (m_hasher.Verify(hash, password))
            return true;
        // Authenticate recognises a failed login by comparing with this very text; another wording
        // here would no longer be counted by the throttle.
        fault = kWrongLoginFault;
        return false;
    case Lookup::Missing:
        // Only Missing may lead to signup. AddAccount replaces an existing password, so treating a
        // failed lookup as an unknown login could overwrite an account.
        if (m_config.allowSignup && !login.empty() && !password.empty())
        {
            std::string error;
            if (AddAccount(login, password, error))
                return true;
            // The detailed reason from AddAccount, possibly the store's own message, is not passed
            // on; this text also differs from the wrong-login one, so the attempt is not counted.
            fault = "Cannot create the account";
            return false;
        }
        // Same text as for a wrong password, so the reply does not tell whether the login exists.
        fault = kWrongLoginFault;
        return false;
    case Lookup::Failed: break;
    }
    fault = "Server storage failure";
    return false;
}

bool SyncService::List(const std::string& login, const std::string& password, ListAnswer& answer,
                       std::string& fault, const std::string& address)
{
    if (!Authenticate(login, password, address, fault))
        return false;
    std::vector<ServerNote> notes;
    if (!m_store.ListNotes(login, notes))
    {
        fault = "Server storage failure";
        return false;
    }
    std::string list;
    for (const ServerNote& note : notes)
    {
        // An entry holds at least its two commas, so an empty list means the first note. Two notes
        // give "a,d1,0|b,d2,1", an account without notes gives "". Notes flagged as deleted are
        // listed too.
        if (!list.empty())
            list += '|';
        list += note.id + ',' + note.date + ',' + note.deleted;
    }
    answer.result = list;
    answer.extra1 = "message@";
    return true;
}

bool SyncService::Fetch(const std::string& login, const std::string& password, const std::string& id,
                        NoteAnswer& answer, std::string& fault, const std::string& address)
{
    if (!Authenticate(login, password, address, fault))
        return false;
    ServerNote note;
    // The answer is filled only when the note is found; otherwise the caller has just the fault.
    switch (m_store.GetNote(login, id, note))
    {
    case Lookup::Found:
        answer.title = note.title;
        answer.content = note.content;
        answer.cat = note.cat;
        answer.date = note.date;
        answer.extra1 = note.extra;
        return true;
    case Lookup::Missing: fault = "Unknown note"; return false;
    case Lookup::Failed: break;
    }
    fault = "Server storage failure";
    return false;
}

bool SyncService::Store(const NoteUpload& upload, std::string& fault, const std::string& address)
{
    if (!Authenticate(upload.login, upload.password, address, fault))
        return false;
    // Id and date are joined unescaped into the list by List, so they are checked before storing.
    // An empty date passes, an empty id does not; title and content never enter the list and may
    // hold separators.
    if (upload.id.empty() || !FitsNoteList(upload.id) || !FitsNoteList(upload.date))
    {
        fault = "Invalid note id or date";
        return false;
    }
    // Exactly one digit, which also keeps separators out of the third part of a list entry.
    if (upload.deleted != "0" && upload.deleted != "1")
    {
        fault = "Invalid deleted flag";
        return false;
    }
    ServerNote note;
    note.id = upload.id;
    note.deleted = upload.deleted;
    note.title = upload.title;
    note.content = upload.content;
    note.cat = upload.cat;
    note.date = upload.date;
    note.extra = upload.extra1;
    if (!m_store.PutNote(upload.login, note))
    {
        fault = "Server storage failure";
        return false;
    }
    return true;
}
