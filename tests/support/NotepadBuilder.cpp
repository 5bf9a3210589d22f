/*
 * Collects what a notepad should hold and writes it to a file in one go. The chained setters touch
 * no file; Write does all the work in a fixed order, whatever order they were called in. Batches
 * are kept after writing, so one builder can write several files.
 */
#include "tests/support/NotepadBuilder.h"

#include "store/NotepadDb.h"

#include <cstdio>

NotepadBuilder& NotepadBuilder::Notes(const std::vector<TestNote>& notes)
{
    // The lambda holds its own copy of the vector, since the caller's may be gone by the time
    // Write runs.
    m_batches.push_back({static_cast<int>(notes.size()), [notes](int i) { return ToEntry(notes[i]); }});
    return *this;
}

NotepadBuilder& NotepadBuilder::Notes(int count, std::function<Entry(int)> make)
{
    m_batches.push_back({count, std::move(make)});
    return *this;
}

NotepadBuilder& NotepadBuilder::Account(const std::string& login, const std::string& password, bool autologin)
{
    m_hasAccount = true;
    m_login = login;
    m_password = password;
    m_autologin = autologin;
    return *this;
}

NotepadBuilder& NotepadBuilder::Synch(const std::string& time)
{
    m_synch = time;
    return *this;
}

bool NotepadBuilder::Write(const std::string& path)
{
    // The result is ignored because there is often no file to remove.
    std::remove(path.c_str());
    NotepadDb db;
    bool ok = db.Open(path) && db.CreateTables() && db.Execute("BEGIN");
    // The first failed step turns ok false, after which no further entry is made or stored.
    for (const Batch& batch : m_batches)
        for (int i = 0; ok && i < batch.count; ++i)
            ok = db.SetEntry(batch.make(i));
    ok = ok && db.Execute("COMMIT");
    ok = ok && (!m_hasAccount || db.SetAccount(m_login, m_password, m_autologin));
    if (ok && !m_synch.empty())
    {
        // Success is judged by reading the time back and comparing it.
        db.SetSynch(m_synch);
        ok = db.GetSynch() == m_synch;
    }
    // Copied now because db, which holds the message, ends with this function; success clears an
    // earlier error.
    m_error = ok ? std::string() : db.GetErrorMessage();
    return ok;
}

Entry NotepadBuilder::ToEntry(const TestNote& note)
{
    Entry entry;
    entry.id = note.id;
    entry.subject = note.subject;
    entry.category = note.category;
    entry.text = note.text;
    ParseStorageDate(note.date, entry.date);
    entry.updated = entry.date;
    return entry;
}
