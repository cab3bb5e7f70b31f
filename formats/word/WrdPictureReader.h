#pragma once
// Reads one picture through a Word reader: its header (with the picture
// modifiers of a fast-saved document), and for pictures stored as OfficeArt
// (mapping modes 100 and 102) the shape and, when wanted, the blip.
class WrdPicture;
class WrdReader;

class WrdPictureReader
{
public:
    // Owns the reader (deleted with this object).
    explicit WrdPictureReader(WrdReader* reader);
    // Borrows the reader.
    explicit WrdPictureReader(WrdReader& reader);
    virtual ~WrdPictureReader();

    // The picture's CP and story must be set. Other mapping modes keep the
    // picture's roots; without the blip the picture's blob becomes null.
    virtual void read(WrdPicture& picture, bool withBlip);
    virtual WrdReader* getWrdReader() { return m_reader; }

private:
    WrdPictureReader(const WrdPictureReader&) = delete;
    WrdPictureReader& operator=(const WrdPictureReader&) = delete;

    WrdReader* m_reader;
    bool m_owns;
};
