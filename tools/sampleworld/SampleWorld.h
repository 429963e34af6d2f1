// The sample world: a whole "Resource.dat" drawn by our own code, with
// every entry the client opens from start-up through the intro, the forms,
// the connect sequence and stage 0. Pictures are lettered with what they
// are; the same bytes come out on every run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/ArchiveBuilder.h"

class CSampleWorld {
public:
    // The entries, outer and nested.
    static CArchiveBuilder Builder();
    // The archive's bytes.
    static Bytes Archive();

    // Stage 0's tile files and object files, without "data\" and the
    // extension.
    static const std::vector<std::string>& StageTileFiles();
    static const std::vector<std::string>& StageObjectFiles();
    // A stage table's path without "data\" and the extension.
    static std::string BareName(std::string path);

    // The pointer's frame the game shows while an ability is armed, and
    // the colour only that frame is drawn in.
    static constexpr int kArmedCursorFrame = 5;
    static constexpr uint8_t kArmedCursor = 5 * 36 + 1 * 6 + 3;

    // The drawings' generator: the same numbers for a seed on every run.
    struct Rng {
        uint32_t s;
        uint32_t Next()
        {
            s = s * 1103515245u + 12345u;
            return s >> 16;
        }
    };

    // Parts, for the fonts and the colour tables.
    static Bytes EnglishFont();
    static Bytes HangulFont();
    static Bytes BlendTable();
};
