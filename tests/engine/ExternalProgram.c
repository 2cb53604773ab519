/* A plain C program that drives the engine through nothing but UnACE.h:
       unace_external ENGINE_LIBRARY ARCHIVE DESTINATION/
   It loads the library at run time, extracts every entry and prints what it was told. */
#include "interfaces/UnACE.h"

#include <stdio.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
typedef HMODULE Library;
static Library OpenLibrary(const char* path) { return LoadLibraryA(path); }
static void* Symbol(Library library, const char* name) {
    FARPROC address = GetProcAddress(library, name);
    void* object = NULL;
    /* GetProcAddress gives a function pointer; memcpy moves its bytes into a void* without casting
       between function and object pointers. */
    memcpy(&object, &address, sizeof object);
    return object;
}
static const char* LoadError(void) { return "LoadLibrary failed"; }
static void CloseLibrary(Library library) { FreeLibrary(library); }
#else
#include <dlfcn.h>
typedef void* Library;
static Library OpenLibrary(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
static void* Symbol(Library library, const char* name) { return dlsym(library, name); }
static const char* LoadError(void) { return dlerror(); }
static void CloseLibrary(Library library) { dlclose(library); }
#endif

/* Reset before each entry and raised by the data callback, so the printed data count covers that
   entry alone. */
static long long bytesOfEntry;

static int32_t VolumeChange(const char* name, int32_t mode) {
    printf("volume %d %s\n", (int)mode, name);
    /* Only a next-volume request is accepted; any other mode, such as the request repeated for a
       missing volume, is declined. */
    return mode == ACE_VOLUME_NEXT ? 1 : 0;
}

static int32_t DataProcessed(const void* first, int32_t count) {
    /* A report without a data pointer is answered 0, which stops the extraction. */
    if (first == NULL) return 0;
    bytesOfEntry += count;
    return 1;
}

/* The address comes as an object pointer; copying it is the portable way to a function address. */
static void* Resolve(Library library, const char* name, void* into, size_t size) {
    void* address = Symbol(library, name);
    /* The target is written only when the symbol was found; a missing one returns NULL for the
       caller's check. */
    if (address != NULL) memcpy(into, &address, size);
    return address;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s ENGINE ARCHIVE DESTINATION/\n", argv[0]);
        /* Exit codes 64, 65 and 66 mark usage, load and symbol failures, apart from the 0, 1 and 2
           of a run. */
        return 64;
    }
    Library library = OpenLibrary(argv[1]);
    if (library == NULL) {
        fprintf(stderr, "%s\n", LoadError());
        return 65;
    }
    TACEOpenArchive openArchive;
    TACECloseArchive closeArchive;
    TACEReadHeader readHeader;
    TACEProcessFile processFile;
    if (!Resolve(library, "ACEOpenArchive", &openArchive, sizeof openArchive) ||
        !Resolve(library, "ACECloseArchive", &closeArchive, sizeof closeArchive) ||
        !Resolve(library, "ACEReadHeader", &readHeader, sizeof readHeader) ||
        !Resolve(library, "ACEProcessFile", &processFile, sizeof processFile)) {
        fprintf(stderr, "entry point missing\n");
        return 66;
    }

    TAceOpenRecord record;
    memset(&record, 0, sizeof record);
    record.ArchivePath = argv[2];
    record.OpenMode = ACE_OPEN_MODE_EXTRACT;
    record.Value79 = 4;
    record.VolumeProc = VolumeChange;
    record.DataProc = DataProcessed;
    TAceHandle handle = openArchive(&record);
    /* Success is judged by OpenStatus, not the handle; a failed open prints its status and exits 2
       without reading headers. */
    if (record.OpenStatus != ACE_OPEN_OK) {
        printf("open %d\n", (int)record.OpenStatus);
        return 2;
    }
    TAceEntryHeader header;
    int32_t status;
    while ((status = readHeader(handle, &header)) == 0) {
        bytesOfEntry = 0;
        int32_t result = processFile(handle, ACE_OPERATION_EXTRACT, argv[3]);
        /* The name is printed with a length bound because a name filling the whole field has no
           terminator. */
        printf("entry %.*s size %d result %d data %lld\n", (int)sizeof header.EntryName, header.EntryName,
               (int)header.EntrySize, (int)result, bytesOfEntry);
    }
    printf("end %d\n", (int)status);
    closeArchive(handle);
    CloseLibrary(library);
    /* Exit 0 only when the listing ended normally; any other ending status, such as a cancel,
       gives 1. */
    return status == ACE_END_OF_ARCHIVE ? 0 : 1;
}
