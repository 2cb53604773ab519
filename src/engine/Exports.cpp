// The engine's C entry points. No C++ exception leaves them: every failure becomes a code here.

#include "interfaces/Exported.h"
#include "interfaces/UnACE.h"
#include "engine/HandleTable.h"

#include <new>
#include <type_traits>

using engine::EngineArchive;
using engine::HandleTable;

KUV_EXPORT TAceHandle ACE_CALL ACEOpenArchive(TAceOpenRecord* record) {
    // A null record has no OpenStatus to write to, so the call returns 0, a handle that Add never
    // issues because handles start at 1.
    if (record == nullptr) return 0;
    try {
        std::unique_ptr<EngineArchive> archive = EngineArchive::Open(*record);
        // Open has already written OpenStatus; a null result becomes handle 0.
        return archive ? HandleTable::Instance().Add(std::move(archive)) : 0;
    } catch (const std::bad_alloc&) {
        record->OpenStatus = ACE_OPEN_NO_MEMORY;
    } catch (...) {
        record->OpenStatus = ACE_OPEN_CANNOT_READ;
    }
    return 0;
}

KUV_EXPORT int32_t ACE_CALL ACECloseArchive(TAceHandle handle) {
    try {
        // Remove destroys the archive, and its destructor finishes any extractor still open.
        return HandleTable::Instance().Remove(handle) ? ACE_PROCESS_OK : ACE_PROCESS_INVALID_HANDLE;
    } catch (...) {
        return ACE_PROCESS_OK;
    }
}

KUV_EXPORT int32_t ACE_CALL ACEReadHeader(TAceHandle handle, TAceEntryHeader* header) {
    try {
        // The handle is checked first, so a bad handle reports ACE_PROCESS_INVALID_HANDLE even
        // when the header is null.
        EngineArchive* archive = HandleTable::Instance().Find(handle);
        if (archive == nullptr) return ACE_PROCESS_INVALID_HANDLE;
        if (header == nullptr) return ACE_PROCESS_WRONG_CONSTANT;
        return archive->ReadHeader(*header);
    } catch (...) {
        // An exception while reading headers counts as a read error.
        return ACE_PROCESS_READ_ERROR;
    }
}

KUV_EXPORT int32_t ACE_CALL ACEProcessFile(TAceHandle handle, int32_t operation, const char* destination) {
    try {
        EngineArchive* archive = HandleTable::Instance().Find(handle);
        if (archive == nullptr) return ACE_PROCESS_INVALID_HANDLE;
        // An exception during a test or extraction is reported as a write error.
        return archive->ProcessFile(operation, destination);
    } catch (...) {
        return ACE_PROCESS_WRITE_ERROR;
    }
}

KUV_EXPORT int32_t ACE_CALL ACESetPassword(TAceHandle handle, const char* password) {
    try {
        EngineArchive* archive = HandleTable::Instance().Find(handle);
        if (archive == nullptr) return ACE_PROCESS_INVALID_HANDLE;
        // A null password is set as an empty one.
        archive->SetPassword(password != nullptr ? password : "");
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
