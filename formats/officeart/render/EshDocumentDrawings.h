#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// The OfficeArt drawings of a .ppt or .xls file, as byte blocks that
// EshDrawingTree reads. In a presentation they are the OfficeArt containers
// inside the records 0x040B and 0x040C of the "PowerPoint Document" stream;
// in a workbook the bodies of the drawing-group (0x00EB) and drawing (0x00EC)
// records with their CONTINUE records, one block per substream.
struct EshDocumentDrawings
{
    struct Drawing
    {
        std::shared_ptr<const std::vector<unsigned char>> bytes;
        uint32_t offset = 0;  // of the top-level record in bytes
        uint16_t holder = 0;  // 0x040B or 0x040C in a presentation, 0x00EB or 0x00EC in a workbook
        uint32_t holderOffset = 0; // of the holder record in the stream (presentations)
        // The record holding the holder: 0x03EE a slide, 0x03F8 a main
        // master, 0x03F0 notes (presentations).
        uint16_t owner = 0;
    };

    bool workbook = false;
    // Presentations: the slide size of the document atom (master units of
    // 1/576 inch; 0 when absent) and the first colour scheme of the main
    // master (eight 0x00BBGGRR words; empty when absent).
    int32_t slideWidth = 0;
    int32_t slideHeight = 0;
    std::vector<uint32_t> masterScheme;
    // The "PowerPoint Document" or "Workbook" stream.
    std::shared_ptr<const std::vector<unsigned char>> stream;
    // A presentation's "Pictures" stream (empty when absent).
    std::shared_ptr<const std::vector<unsigned char>> pictures;
    std::vector<Drawing> drawings;

    // Reads a compound file held in memory. A file that is neither, or whose
    // records are damaged, ends with CsException (1004 for the records).
    void read(const unsigned char* data, uint32_t size);
};
