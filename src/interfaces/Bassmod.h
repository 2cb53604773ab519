/* The tracker-music library's interface: the entry points the installer resolves by name in the
 * staged library, their types, and the values it passes. Plain C, so either side may be C or C++. */
#ifndef KUV_CORE_BASSMOD_H
#define KUV_CORE_BASSMOD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Nonzero on success, zero on failure. */
typedef int32_t BassmodBool;

/* BASSMOD_Init's device: the system's default output device. */
#define BASSMOD_DEFAULT_DEVICE (-1)
/* BASSMOD_MusicLoad's flags: volume ramping, and repeating the module until stopped. */
#define BASSMOD_MUSIC_RAMP 1u
#define BASSMOD_MUSIC_LOOP 4u

/* Readies audio output on a device (-1 = the default, the only one offered) at the given rate;
 * flags are reserved (0). Fails when the system has no audio output. */
typedef BassmodBool (*TBassmodInit)(int32_t device, uint32_t freq, uint32_t flags);
/* Loads a module, replacing any loaded one. With mem = 0, file is a zero-terminated 8-bit path and
 * offset/length pick a part of the file (length 0 = to its end); otherwise file points at length
 * bytes in memory, offset bytes in. */
typedef BassmodBool (*TBassmodMusicLoad)(BassmodBool mem, const void* file, uint32_t offset, uint32_t length,
                                         uint32_t flags);
/* Opens the output device and starts the loaded module; after a stop it goes on where it stopped.
 * Fails when no module is loaded or the device cannot be opened. */
typedef BassmodBool (*TBassmodMusicPlay)(void);
/* Stops the music and closes the output device. */
typedef BassmodBool (*TBassmodMusicStop)(void);
/* Stops the music, closes the output device and frees the module. */
typedef void (*TBassmodMusicFree)(void);
/* Everything MusicFree does, and gives back the library's hold on the audio system. Unloading the
 * library does the same. */
typedef void (*TBassmodFree)(void);

#define BASSMOD_INIT_NAME "BASSMOD_Init"
#define BASSMOD_MUSICLOAD_NAME "BASSMOD_MusicLoad"
#define BASSMOD_MUSICPLAY_NAME "BASSMOD_MusicPlay"
#define BASSMOD_MUSICSTOP_NAME "BASSMOD_MusicStop"
#define BASSMOD_MUSICFREE_NAME "BASSMOD_MusicFree"
#define BASSMOD_FREE_NAME "BASSMOD_Free"

#ifdef __cplusplus
}
#endif

#endif
