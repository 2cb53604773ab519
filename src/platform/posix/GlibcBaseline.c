/* Keeps the shipped Linux binaries loadable by glibc 2.34. The static C++ runtime and unwinder of
 * this toolchain were built against a newer glibc and call two functions that 2.34 lacks:
 * arc4random (2.36; the standard library's random_device) and _dl_find_object (2.35; the
 * unwinder's lookup of a frame table). Linked in as objects, these definitions are bound when
 * the binary is linked, so it imports neither from the C library. Hidden: nothing outside the
 * binary sees them. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <link.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>

#define KUV_HIDDEN __attribute__((visibility("hidden")))

KUV_HIDDEN uint32_t arc4random(void) {
    uint32_t value;
    for (;;) {
        ssize_t got = getrandom(&value, sizeof value, 0);
        if (got == (ssize_t)sizeof value) return value;
        if (got < 0 && errno != EINTR) abort(); /* as glibc's own does when it has no randomness */
    }
}

struct KuvObjectSearch {
    uintptr_t address;
    struct dl_find_object* result;
};

/* The loaded object whose segments hold the address: its extent and its frame table index. */
static int KuvVisitObject(struct dl_phdr_info* info, size_t size, void* data) {
    (void)size;
    struct KuvObjectSearch* search = data;
    uintptr_t start = UINTPTR_MAX, end = 0;
    void* frames = NULL;
    int holds = 0;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)* segment = &info->dlpi_phdr[i];
        uintptr_t begin = info->dlpi_addr + segment->p_vaddr;
        if (segment->p_type == PT_LOAD) {
            if (begin < start) start = begin;
            if (begin + segment->p_memsz > end) end = begin + segment->p_memsz;
            if (search->address >= begin && search->address - begin < segment->p_memsz) holds = 1;
        } else if (segment->p_type == PT_GNU_EH_FRAME) {
            frames = (void*)begin;
        }
    }
    if (!holds) return 0;
    memset(search->result, 0, sizeof *search->result);
    search->result->dlfo_map_start = (void*)start;
    search->result->dlfo_map_end = (void*)end;
    search->result->dlfo_eh_frame = frames;
    return 1;
}

KUV_HIDDEN int _dl_find_object(void* address, struct dl_find_object* result) {
    struct KuvObjectSearch search = {(uintptr_t)address, result};
    if (!dl_iterate_phdr(KuvVisitObject, &search)) return -1;
    Dl_info symbol;
    struct link_map* map = NULL;
    if (dladdr1(address, &symbol, (void**)&map, RTLD_DL_LINKMAP)) result->dlfo_link_map = map;
    return 0;
}
