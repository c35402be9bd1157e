#include "HVResourceArchive.h"

#include <PlatformFolders.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <png.h>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace harvelin::parameter_widgets
{
namespace
{
    juce::uint32 readUint32 (const char* bytes) noexcept
    {
        return juce::ByteOrder::littleEndianInt (bytes);
    }

    juce::int32 readInt32 (const char* bytes) noexcept
    {
        return static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes));
    }

    /** Reads exactly size bytes (a stream may deliver them in parts); false when it ends early. */
    bool readFully (juce::InputStream& in, void* destination, juce::int64 size)
    {
        auto* bytes = static_cast<char*> (destination);

        while (size > 0)
        {
            const auto chunk = static_cast<int> (std::min<juce::int64> (size, 1 << 30));
            const auto got = in.read (bytes, chunk);

            if (got <= 0)
                return false;

            bytes += got;
            size -= got;
        }

        return true;
    }

    /** Length of name up to its NUL, or -1 when name is longer than an index field can hold
        (such a name matches no entry). */
    int boundedNameLength (const char* name) noexcept
    {
        for (int i = 0; i <= archive_format::maxNameLength; ++i)
            if (name[i] == 0)
                return i;

        return -1;
    }

    /** Names the cache can hold: an index field fits them (at most 63 bytes) and they are
        valid UTF-8, so that two different names never share a cache key. */
    bool isUsableName (const char* name) noexcept
    {
        if (name == nullptr)
            return false;

        const auto length = boundedNameLength (name);
        return length >= 0 && juce::CharPointer_UTF8::isValidString (name, length);
    }

    // Images are decoded here with libpng's own guarded reader rather than the framework's
    // loader: the framework's PNG error handler (as built against the system libpng) returns
    // into a stale jump buffer, so a damaged PNG brings the whole host down.
    constexpr juce::int64 maxImagePixels = juce::int64 (1) << 25;

    bool dimensionsFit (juce::uint32 width, juce::uint32 height) noexcept
    {
        return width > 0 && height > 0
            && width <= static_cast<juce::uint32> (maxImageDimension)
            && height <= static_cast<juce::uint32> (maxImageDimension)
            && static_cast<juce::int64> (width) * static_cast<juce::int64> (height) <= maxImagePixels;
    }

    /** The PNG in data as an ARGB image, or an invalid image when it is not a complete PNG or
        claims a picture larger than the limits (checked before anything is allocated). */
    juce::Image decodePng (const void* data, size_t size)
    {
        png_image png {};
        png.version = PNG_IMAGE_VERSION;

        if (png_image_begin_read_from_memory (&png, data, size) == 0)
            return {};

        if (! dimensionsFit (png.width, png.height))
        {
            png_image_free (&png);
            return {};
        }

        png.format = PNG_FORMAT_RGBA;
        std::vector<png_byte> pixels (PNG_IMAGE_SIZE (png));

        if (png_image_finish_read (&png, nullptr, pixels.data(), 0, nullptr) == 0)
        {
            png_image_free (&png);
            return {};
        }

        const auto width = static_cast<int> (png.width);
        const auto height = static_cast<int> (png.height);
        juce::Image image (juce::Image::ARGB, width, height, false);
        juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
        {
            const auto* source = pixels.data() + static_cast<size_t> (y) * static_cast<size_t> (width) * 4;

            for (int x = 0; x < width; ++x, source += 4)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*> (bitmap.getPixelPointer (x, y));
                pixel->setARGB (source[3], source[0], source[1], source[2]);
                pixel->premultiply();
            }
        }

        return image;
    }

    /** True when the bytes are a font face the framework's typeface can use: FreeType opens
        it and it has a character map. The framework's own loader dereferences the face
        without checking, so bytes that are not a font must never reach it. */
    bool isUsableFontFace (const void* data, size_t size) noexcept
    {
        FT_Library library = nullptr;

        if (FT_Init_FreeType (&library) != 0)
            return false;

        FT_Face face = nullptr;
        bool usable = false;

        if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), static_cast<FT_Long> (size), 0, &face) == 0)
        {
            usable = face->num_glyphs > 0 && face->num_charmaps > 0 && face->charmaps != nullptr
                  && face->family_name != nullptr && (face->ascender - face->descender) != 0;
            FT_Done_Face (face);
        }

        FT_Done_FreeType (library);
        return usable;
    }

} // namespace

HVResourceArchive::HVResourceArchive (const juce::File& file)
{
    // Only regular files: a named pipe or device under the archive's name would block or
    // never end.
    if (file.getFullPathName().isEmpty() || ! platform::isRegularFile (file))
        return;

    auto fileStream = std::make_unique<juce::FileInputStream> (file);

    if (! fileStream->openedOk())
        return;

    stream = std::move (fileStream);
    open = true;
    readIndex();
}

HVResourceArchive::HVResourceArchive (std::unique_ptr<juce::InputStream> streamIn)
    : stream (std::move (streamIn))
{
    if (stream == nullptr)
        return;

    open = true;
    readIndex();
}

HVResourceArchive::~HVResourceArchive() = default;

void HVResourceArchive::readIndex()
{
    fileSize = stream->getTotalLength();

    char header[8] {};

    if (fileSize < archive_format::headerSize || ! stream->setPosition (0)
        || ! readFully (*stream, header, sizeof (header)))
        return;

    if (readUint32 (header) != archive_format::magic)
        return;

    // An index larger than the file cannot be true: no entries rather than a huge allocation.
    const auto claimed = static_cast<juce::int64> (readUint32 (header + 4));
    const auto size = archive_format::indexSize (claimed);

    if (size > fileSize || size > std::numeric_limits<int>::max())
        return;

    juce::MemoryBlock block (static_cast<size_t> (size));

    if (! stream->setPosition (0) || ! readFully (*stream, block.getData(), size))
        return;

    index = std::move (block);
    numEntries = static_cast<int> (claimed);
}

bool HVResourceArchive::findEntry (const char* name, juce::int64& offset, juce::int32& size) const
{
    const auto nameLength = boundedNameLength (name);

    if (nameLength < 0 || numEntries == 0)
        return false;

    const auto* bytes = static_cast<const char*> (index.getData());
    const auto* names = bytes + archive_format::headerSize;
    const auto* offsets = names + static_cast<size_t> (numEntries) * archive_format::nameFieldSize;
    const auto* sizes = offsets + static_cast<size_t> (numEntries) * 4;

    for (int i = 0; i < numEntries; ++i)
    {
        // Every byte up to and including the terminating NUL must agree; the field always
        // holds nameLength + 1 bytes because nameLength is at most 63.
        if (std::memcmp (names + static_cast<size_t> (i) * archive_format::nameFieldSize, name,
                         static_cast<size_t> (nameLength) + 1) != 0)
            continue;

        // The first entry of a name wins, also when it is damaged.
        offset = readInt32 (offsets + static_cast<size_t> (i) * 4);
        size = readInt32 (sizes + static_cast<size_t> (i) * 4);
        return offset >= 0 && size > 0 && size <= maxEntrySize && offset <= fileSize && size <= fileSize - offset;
    }

    return false;
}

const char* HVResourceArchive::getData (const char* name, int& size)
{
    size = 0;

    if (! isUsableName (name))
        return nullptr;

    const auto key = juce::String::fromUTF8 (name);

    if (cache.contains (key))
    {
        const auto& entry = cache.getReference (key);
        size = entry.size;
        return entry.data.get();
    }

    juce::int64 offset = 0;
    juce::int32 entrySize = 0;

    if (! findEntry (name, offset, entrySize))
        return nullptr;

    // The file may have shrunk since it was opened: only a complete read counts.
    Entry entry;
    entry.data.reset (new char[static_cast<size_t> (entrySize)]);
    entry.size = entrySize;

    if (! stream->setPosition (offset) || ! readFully (*stream, entry.data.get(), entrySize))
        return nullptr;

    cache.set (key, entry);
    size = entrySize;
    return entry.data.get();
}

void HVResourceArchive::releaseData (const char* name)
{
    if (! isUsableName (name))
        return;

    cache.remove (juce::String::fromUTF8 (name));
}

juce::File getProductDataFolder (const juce::String& productName)
{
    return platform::productDataFolder (productName);
}

juce::File getDataFileBelow (const juce::File& folder, const juce::String& relativePath)
{
    if (folder.getFullPathName().isEmpty() || ! folder.exists())
        return {};

    auto file = folder;

    for (const auto& token : juce::StringArray::fromTokens (relativePath, "/", {}))
    {
        file = file.getChildFile (token);

        if (file.getFullPathName().isEmpty() || ! file.exists())
            return {};
    }

    return file;
}

juce::File getProductDataFile (const juce::String& productName, const juce::String& relativePath)
{
    return getDataFileBelow (getProductDataFolder (productName), relativePath);
}

juce::Image loadImageFromArchive (HVResourceArchive& archive, const char* name)
{
    int size = 0;
    const auto* data = archive.getData (name, size);

    juce::Image image;

    if (data != nullptr && size > 4)
        image = decodePng (data, static_cast<size_t> (size));

    archive.releaseData (name);
    return image;
}

juce::Font loadFontFromArchive (HVResourceArchive& archive, const char* name)
{
    int size = 0;
    const auto* data = archive.getData (name, size);

    if (data == nullptr)
        return {};

    if (! isUsableFontFace (data, static_cast<size_t> (size)))
        return {};

    auto typeface = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));

    if (typeface == nullptr || typeface->getName().isEmpty())
        return {};

    return juce::Font (typeface);
}
} // namespace harvelin::parameter_widgets
