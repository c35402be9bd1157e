// Declaration of the VST2 bank chunk record ("CcnK" / "FBCh"), which the framework's VST3 client
// writes in front of a plug-in's state so that the VST3 build can open a VST2 build's projects.
//
// The framework includes this header inside its own namespace. All fields are stored big-endian;
// the framework swaps them itself. The layout is fixed: 156 bytes of header, then the chunk size
// and the chunk bytes.
#pragma once

#include <cstdint>

struct fxProgram
{
    int32_t chunkMagic;   // 'CcnK'
    int32_t byteSize;     // size of this record, without chunkMagic and byteSize
    int32_t fxMagic;      // 'FxCk' (parameters) or 'FPCh' (opaque chunk)
    int32_t version;
    int32_t fxID;         // the plug-in's unique id
    int32_t fxVersion;    // the plug-in's version
    int32_t numParams;
    char prgName[28];

    union
    {
        float params[1];
        struct
        {
            int32_t size;
            char chunk[1];
        } data;
    } content;
};

struct fxBank
{
    int32_t chunkMagic;   // 'CcnK'
    int32_t byteSize;     // size of this record, without chunkMagic and byteSize
    int32_t fxMagic;      // 'FxBk' (programs) or 'FBCh' (opaque chunk)
    int32_t version;
    int32_t fxID;         // the plug-in's unique id
    int32_t fxVersion;    // the plug-in's version
    int32_t numPrograms;
    char future[128];     // reserved, zero

    union
    {
        fxProgram programs[1];
        struct
        {
            int32_t size;   // chunk size in bytes
            char chunk[1];  // chunk bytes follow
        } data;
    } content;
};

static_assert (sizeof (int32_t) == 4, "32-bit fields");
