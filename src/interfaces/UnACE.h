/* The interface of the ACE extraction engine: its records, callbacks, result codes and entry points.
   Plain C, shared by the engine library, the installer's extraction driver and any other program
   that loads the engine at run time and resolves its entry points by name. */
#ifndef KUV_CORE_UNACE_H
#define KUV_CORE_UNACE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32) && !defined(_WIN64)
#define ACE_CALL __stdcall
#else
#define ACE_CALL
#endif

/* An open archive; 0 is never a valid handle. */
typedef intptr_t TAceHandle;

/* Called with mode ACE_VOLUME_NEXT before the engine goes on with the next volume (return 1 to
   continue) and with mode ACE_VOLUME_MISSING when that volume cannot be found (return 0 to stop;
   any other result makes the engine look for it once more). name is the volume's full path. */
typedef int32_t(ACE_CALL* TAceVolumeProc)(const char* name, int32_t mode);

/* Called as bytes of the current entry are produced: first points at them, count is how many came
   since the previous call. The counts of one entry add up to its EntrySize. Return 1 to continue,
   0 to stop (ACEProcessFile then ends with ACE_PROCESS_CANCELLED). */
typedef int32_t(ACE_CALL* TAceDataProc)(const void* first, int32_t count);

enum {
    ACE_VOLUME_MISSING = 0,
    ACE_VOLUME_NEXT = 1
};

enum {
    ACE_OPEN_MODE_EXTRACT = 1, /* the only OpenMode */
    ACE_OPERATION_TEST = 1,    /* decode the entry and check its CRC, writing nothing */
    ACE_OPERATION_EXTRACT = 2  /* extract the entry into the destination */
};

/* OpenStatus codes (0: opened). */
enum {
    ACE_OPEN_OK = 0,
    ACE_OPEN_NO_MEMORY = 1,
    ACE_OPEN_NOT_FOUND = 3,
    ACE_OPEN_CANNOT_OPEN = 5,
    ACE_OPEN_CANNOT_READ = 6,
    ACE_OPEN_HEADER_BROKEN = 9,
    ACE_OPEN_NOT_ACE = 128,
    ACE_OPEN_WRONG_CONSTANT = 130
};

/* ACEProcessFile codes (0: extracted). ACEReadHeader returns 0 when a header was read, else one of
   ACE_END_OF_ARCHIVE, ACE_PROCESS_OPEN_ERROR, ACE_PROCESS_READ_ERROR, ACE_PROCESS_CRC_ERROR,
   ACE_PROCESS_INVALID_HANDLE or ACE_PROCESS_CANCELLED (the archive's next volume was missing). */
enum {
    ACE_PROCESS_OK = 0,
    ACE_PROCESS_DISK_FULL = 4,
    ACE_PROCESS_OPEN_ERROR = 5,
    ACE_PROCESS_READ_ERROR = 6,
    ACE_PROCESS_WRITE_ERROR = 7,
    ACE_PROCESS_CRC_ERROR = 9,
    ACE_PROCESS_NOT_OVERWRITTEN = 11,
    ACE_PROCESS_INVALID_HANDLE = 129,
    ACE_PROCESS_WRONG_CONSTANT = 130,
    ACE_PROCESS_ENCRYPTED = 131,
    ACE_PROCESS_NOT_ACE = 132,
    ACE_PROCESS_CANCELLED = 255,
    ACE_END_OF_ARCHIVE = 128
};

#if defined(_MSC_VER)
#pragma pack(push, 1)
#define ACE_PACKED
#else
#define ACE_PACKED __attribute__((packed))
#endif

/* What the caller hands to ACEOpenArchive. On a 32-bit build it is the classic 96-byte record; on a
   64-bit build each of the three address fields is 8 bytes wide, which moves every later field
   along and makes the record 108 bytes. Bytes the caller does not set must be zero. */
struct ACE_PACKED TAceOpenRecord {
    const char* ArchivePath; /* the archive's path, 8-bit, zero-terminated */
    int32_t OpenMode;        /* ACE_OPEN_MODE_EXTRACT */
    int32_t OpenStatus;      /* written by the engine: ACE_OPEN_OK or an open code */
    uint8_t Reserved1[59];
    int32_t Value71; /* 0; named after its offset in the 32-bit record, not read by the engine */
    uint8_t Reserved2[4];
    int32_t Value79; /* 4; likewise */
    uint8_t Reserved3[4];
    TAceVolumeProc VolumeProc; /* may be null: volumes are then followed without asking */
    TAceDataProc DataProc;     /* may be null: no progress is reported */
    uint8_t Reserved4[1];
};

/* What ACEReadHeader fills in; the same 568 bytes on every build. */
enum { ACE_NAME_SIZE = 260 };
struct ACE_PACKED TAceEntryHeader {
    char VolumeName[ACE_NAME_SIZE]; /* full path of the volume holding the entry */
    char EntryName[ACE_NAME_SIZE];  /* the entry's name as stored; both zero-terminated unless full */
    uint8_t Reserved1[8];
    int32_t EntrySize; /* bytes of the entry; the data callback's counts add up to it */
    uint8_t Reserved2[36];
};

#if defined(_MSC_VER)
#pragma pack(pop)
#endif
#undef ACE_PACKED

typedef struct TAceOpenRecord TAceOpenRecord;
typedef struct TAceEntryHeader TAceEntryHeader;

#ifdef __cplusplus
#define ACE_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
#define ACE_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

ACE_STATIC_ASSERT(sizeof(TAceEntryHeader) == 568, "entry header is 568 bytes");
ACE_STATIC_ASSERT(offsetof(TAceEntryHeader, VolumeName) == 0, "VolumeName at 0");
ACE_STATIC_ASSERT(offsetof(TAceEntryHeader, EntryName) == 260, "EntryName at 260");
ACE_STATIC_ASSERT(offsetof(TAceEntryHeader, EntrySize) == 528, "EntrySize at 528");

#if UINTPTR_MAX == 0xFFFFFFFFu
ACE_STATIC_ASSERT(sizeof(TAceOpenRecord) == 96, "32-bit open record is 96 bytes");
ACE_STATIC_ASSERT(offsetof(TAceOpenRecord, ArchivePath) == 0, "ArchivePath at 0");
ACE_STATIC_ASSERT(offsetof(TAceOpenRecord, OpenMode) == 4, "OpenMode at 4");
ACE_STATIC_ASSERT(offsetof(TAceOpenRecord, OpenStatus) == 8, "OpenStatus at 8");
ACE_STATIC_ASSERT(offsetof(TAceOpenRecord, Value71) == 71, "field at 71");
ACE_STATIC_ASSERT(offsetof(TAceOpenRecord, Value79) == 79, "field at 79");
ACE_STATIC_ASSERT(offsetof(TAceOpenRecord, VolumeProc) == 87, "VolumeProc at 87");
ACE_STATIC_ASSERT(offsetof(TAceOpenRecord, DataProc) == 91, "DataProc at 91");
#elif UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
ACE_STATIC_ASSERT(sizeof(TAceOpenRecord) == 108, "64-bit open record is 108 bytes");
ACE_STATIC_ASSERT(offsetof(TAceOpenRecord, ArchivePath) == 0, "ArchivePath at 0");
ACE_STATIC_ASSERT(offsetof(TAceOpenRecord, OpenMode) == 8, "OpenMode at 8");
ACE_STATIC_ASSERT(offsetof(TAceOpenRecord, OpenStatus) == 12, "OpenStatus at 12");
ACE_STATIC_ASSERT(offsetof(TAceOpenRecord, Value71) == 75, "field at 75");
ACE_STATIC_ASSERT(offsetof(TAceOpenRecord, Value79) == 83, "field at 83");
ACE_STATIC_ASSERT(offsetof(TAceOpenRecord, VolumeProc) == 91, "VolumeProc at 91");
ACE_STATIC_ASSERT(offsetof(TAceOpenRecord, DataProc) == 99, "DataProc at 99");
#else
#error "unsupported address width"
#endif

#undef ACE_STATIC_ASSERT

/* Entry points, exported under these names. */
typedef TAceHandle(ACE_CALL* TACEOpenArchive)(TAceOpenRecord* record);
typedef int32_t(ACE_CALL* TACECloseArchive)(TAceHandle handle);
typedef int32_t(ACE_CALL* TACEReadHeader)(TAceHandle handle, TAceEntryHeader* header);
typedef int32_t(ACE_CALL* TACEProcessFile)(TAceHandle handle, int32_t operation, const char* destination);
typedef int32_t(ACE_CALL* TACESetPassword)(TAceHandle handle, const char* password);

#ifdef __cplusplus
}
#endif

#endif
