#include "HVResourceArchive.h"

#include <PlatformFolders.h>
#include <SafeMediaData.h>

#include <algorithm>
#include <cstring>
#include <vector>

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
        image = platform::decodePng (data, static_cast<size_t> (size));

    archive.releaseData (name);
    return image;
}

juce::Font loadFontFromArchive (HVResourceArchive& archive, const char* name)
{
    int size = 0;
    const auto* data = archive.getData (name, size);

    if (data == nullptr)
        return {};

    if (! platform::isUsableFontData (data, static_cast<size_t> (size)))
        return {};

    auto typeface = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));

    if (typeface == nullptr || typeface->getName().isEmpty())
        return {};

    return juce::Font (typeface);
}
} // namespace harvelin::parameter_widgets
