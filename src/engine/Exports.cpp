// The engine's C entry points. No C++ exception leaves them: every failure becomes a code here.

#include "core/UnACE.h"
#include "engine/SessionTable.h"

#include <new>
#include <type_traits>

#define ACE_EXPORT extern "C" __attribute__((visibility("default")))

using engine::ArchiveSession;
using engine::SessionTable;

ACE_EXPORT TAceHandle ACE_CALL ACEOpenArchive(TAceOpenRecord* record) {
    if (record == nullptr) return 0;
    try {
        std::unique_ptr<ArchiveSession> session = ArchiveSession::Open(*record);
        return session ? SessionTable::Instance().Add(std::move(session)) : 0;
    } catch (const std::bad_alloc&) {
        record->OpenStatus = ACE_OPEN_NO_MEMORY;
    } catch (...) {
        record->OpenStatus = ACE_OPEN_CANNOT_READ;
    }
    return 0;
}

ACE_EXPORT int32_t ACE_CALL ACECloseArchive(TAceHandle handle) {
    try {
        return SessionTable::Instance().Remove(handle) ? ACE_PROCESS_OK : ACE_PROCESS_INVALID_HANDLE;
    } catch (...) {
        return ACE_PROCESS_OK;
    }
}

ACE_EXPORT int32_t ACE_CALL ACEReadHeader(TAceHandle handle, TAceEntryHeader* header) {
    try {
        ArchiveSession* session = SessionTable::Instance().Find(handle);
        if (session == nullptr) return ACE_PROCESS_INVALID_HANDLE;
        if (header == nullptr) return ACE_PROCESS_WRONG_CONSTANT;
        return session->ReadHeader(*header);
    } catch (...) {
        return ACE_PROCESS_READ_ERROR;
    }
}

ACE_EXPORT int32_t ACE_CALL ACEProcessFile(TAceHandle handle, int32_t operation, const char* destination) {
    try {
        ArchiveSession* session = SessionTable::Instance().Find(handle);
        if (session == nullptr) return ACE_PROCESS_INVALID_HANDLE;
        return session->ProcessFile(operation, destination);
    } catch (...) {
        return ACE_PROCESS_WRITE_ERROR;
    }
}

ACE_EXPORT int32_t ACE_CALL ACESetPassword(TAceHandle handle, const char* password) {
    try {
        ArchiveSession* session = SessionTable::Instance().Find(handle);
        if (session == nullptr) return ACE_PROCESS_INVALID_HANDLE;
        session->SetPassword(password != nullptr ? password : "");
        return ACE_PROCESS_OK;
    } catch (...) {
        return ACE_PROCESS_WRONG_CONSTANT;
    }
}

// The exports keep the signatures that callers resolve them with.
static_assert(std::is_same_v<decltype(&ACEOpenArchive), TACEOpenArchive>);
static_assert(std::is_same_v<decltype(&ACECloseArchive), TACECloseArchive>);
static_assert(std::is_same_v<decltype(&ACEReadHeader), TACEReadHeader>);
static_assert(std::is_same_v<decltype(&ACEProcessFile), TACEProcessFile>);
static_assert(std::is_same_v<decltype(&ACESetPassword), TACESetPassword>);
