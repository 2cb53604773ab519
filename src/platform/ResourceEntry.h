#ifndef KUV_PLATFORM_RESOURCE_ENTRY_H
#define KUV_PLATFORM_RESOURCE_ENTRY_H

/* One embedded resource as the generated sources describe it. The linker gathers every entry in
   the section kuv_resources, so the run-time lookup needs no registration. Shared with C. */
struct KuvResourceEntry {
    const char* type;
    const char* name;
    const unsigned char* begin;
    const unsigned char* end;
};

#endif
