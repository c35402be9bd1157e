#pragma once

#include <SafeMediaData.h>

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace harvelin::parameter_widgets
{
/** The layout of an asset archive (".hva"), shared by the reader and the packer.

    All integers are 32-bit little-endian, offsets count from the start of the file:
      0            magic 'hvar' (first character in the most significant byte), so the file
                   starts with the bytes "ravh"
      4            N, the number of entries (unsigned)
      8            24 reserved bytes
      32           N names, 64 bytes each, NUL-terminated (at most 63 bytes of name)
      32 + 64 N    N entry offsets (signed), absolute
      32 + 68 N    N entry sizes in bytes (signed)
      32 + 72 N    the entries' data, at their offsets
    The index is the first 32 + 72 N bytes.
*/
namespace archive_format
{
    inline constexpr juce::uint32 magic = ('h' << 24) | ('v' << 16) | ('a' << 8) | 'r';
    inline constexpr int headerSize = 32;
    inline constexpr int nameFieldSize = 64;
    inline constexpr int maxNameLength = nameFieldSize - 1;
    inline constexpr int indexBytesPerEntry = nameFieldSize + 4 + 4;

    /** Bytes of the index of an archive of numEntries entries. */
    constexpr juce::int64 indexSize (juce::int64 numEntries) noexcept
    {
        return headerSize + indexBytesPerEntry * numEntries;
    }
} // namespace archive_format

/** Reads the images and fonts of a product's asset archive by name.

    The file stays open for the archive's life; an entry is read from it when first asked for
    and kept under its name until released. The archive trusts nothing in the file: an index
    that claims more entries than the file holds gives an archive without entries, and an entry
    whose offset or size points outside the file, or that cannot be read completely, is
    missing. A missing entry is a null pointer with size 0, never an error.

    Message thread only; not locked.
*/
class HVResourceArchive
{
public:
    /** A cached entry: its bytes (owned by the archive until released) and their number. */
    struct Entry
    {
        std::shared_ptr<char[]> data;
        juce::int32 size = 0;
    };

    /** Opens file when its path is not empty and it is an existing regular file; otherwise the
        archive is not open and holds nothing. */
    explicit HVResourceArchive (const juce::File& file);

    /** Reads the archive from an already opened stream (taken over; may be null). The stream
        must know its total length. */
    explicit HVResourceArchive (std::unique_ptr<juce::InputStream> stream);

    ~HVResourceArchive();

    /** True when the file existed and was opened (even if it turned out not to be an archive). */
    bool isOpen() const noexcept { return open; }

    /** Number of entries of a valid index; 0 when not open or not an archive. */
    int getNumEntries() const noexcept { return numEntries; }

    /** The bytes of the first entry named exactly name (byte for byte, case-sensitive), read
        once and then served from the cache; null with size 0 when there is no such entry or
        it cannot be read. Names are UTF-8 of at most 63 bytes; other names match nothing. */
    const char* getData (const char* name, int& size);

    /** Frees the cached bytes of name; a name that is not cached changes nothing. */
    void releaseData (const char* name);

private:
    void readIndex();
    bool findEntry (const char* name, juce::int64& offset, juce::int32& size) const;

    bool open = false;
    juce::HashMap<juce::String, Entry> cache { 101 };
    std::unique_ptr<juce::InputStream> stream;
    juce::MemoryBlock index;   // the first 32 + 72 N bytes, empty when there is no valid index
    int numEntries = 0;
    juce::int64 fileSize = 0;

    JUCE_DECLARE_NON_COPYABLE (HVResourceArchive)
};

/** The product's data folder (see harvelin::platform::productDataFolder); it may not exist. */
juce::File getProductDataFolder (const juce::String& productName);

/** The file at relativePath ("/"-separated) below the product's data folder, or an empty File
    when the folder or any step of the path does not exist. With no path step: the folder. */
juce::File getProductDataFile (const juce::String& productName, const juce::String& relativePath);

/** The same walk below a given folder instead of a product's data folder. */
juce::File getDataFileBelow (const juce::File& folder, const juce::String& relativePath);

/** The named entry decoded as a PNG image (ARGB; invalid when missing, not a complete PNG or
    too large). The entry is released again, so every call reads it from the file. */
juce::Image loadImageFromArchive (HVResourceArchive& archive, const char* name);

/** The named entry as a font (at the framework's default height) on a typeface made from its
    bytes, or the default font when it is missing or not a font. The bytes stay cached. */
juce::Font loadFontFromArchive (HVResourceArchive& archive, const char* name);

/** Entries larger than this are missing (bytes): artwork and fonts are far smaller, and a
    damaged size must not make the reader allocate gigabytes. */
inline constexpr juce::int32 maxEntrySize = 64 * 1024 * 1024;

/** PNG images whose header claims more pixels than this in either direction (or more than
    2^26 pixels in all) are not decoded. */
inline constexpr int maxImageDimension = platform::maxPngDimension;
} // namespace harvelin::parameter_widgets
