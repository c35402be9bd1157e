#include "ProductDataFolder.h"

#include "PresetNames.h"

#include <PlatformFolders.h>

#include <algorithm>
#include <iostream>

namespace harvelin::presets
{
ProductDataFolder::ProductDataFolder (juce::String appGroupIdIn, juce::File baseIn,
                                      juce::String productNameIn)
    : appGroupId (std::move (appGroupIdIn)),
      base (std::move (baseIn)),
      userRoot (base),
      factoryRoot (base),
      productName (std::move (productNameIn))
{
}

bool ProductDataFolder::userFileExists (const juce::String& name, juce::File& result) const
{
    result = hasBase() || juce::File::isAbsolutePath (name) ? userRoot.getChildFile (name) : juce::File();
    return result.exists();
}

bool ProductDataFolder::factoryFileExists (const juce::String& name, juce::File& result) const
{
    result = hasBase() || juce::File::isAbsolutePath (name) ? factoryRoot.getChildFile (name) : juce::File();
    return result.exists();
}

std::optional<juce::MemoryBlock> ProductDataFolder::loadFile (const juce::File& file)
{
    // Only regular files: a named pipe or a device under a preset's name would block the
    // caller or never end.
    if (! platform::isRegularFile (file) || file.getSize() > maxFileSize)
        return std::nullopt;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return std::nullopt;

    // The file may grow between the size check and the read: read at most one byte more than
    // the limit and refuse the file when that byte arrives.
    juce::MemoryBlock data;
    const auto bytesRead = in.readIntoMemoryBlock (data, maxFileSize + 1);

    if (bytesRead > static_cast<size_t> (maxFileSize) || in.getStatus().failed())
        return std::nullopt;

    return data;
}

bool ProductDataFolder::writeFile (const juce::String& relativeFolder, const juce::String& fileName,
                                   const juce::MemoryBlock& data) const
{
    if (! hasBase())
        return false;

    auto folder = userRoot;

    for (const auto& level : juce::StringArray::fromTokens (relativeFolder, "/", {}))
    {
        if (level.isEmpty())
            continue;

        folder = folder.getChildFile (level);

        if (folder.exists() && ! folder.isDirectory())
        {
            std::cout << "Invalid path (pathname is file)" << std::endl;
            return false;
        }

        if (! folder.exists() && folder.createDirectory().failed())
            return false;
    }

    const auto target = folder.getChildFile (fileName);

    // A file name with a separator or ".." would land elsewhere; the callers refuse such names,
    // and this check keeps every write inside the folder it names.
    if (target.getParentDirectory() != folder)
        return false;

    return replaceFileWithData (target, data.getData(), data.getSize());
}

juce::Array<juce::File> ProductDataFolder::listFolderEntries (const juce::File& folder, EntryKind kind,
                                                              const juce::String& wildcard)
{
    if (! folder.isDirectory())
        return {};

    const int what = kind == EntryKind::folders ? juce::File::findDirectories : juce::File::findFiles;
    auto entries = folder.findChildFiles (what, false, wildcard);

    std::sort (entries.begin(), entries.end(), [] (const juce::File& a, const juce::File& b)
               { return folderEntryPrecedes (a.getFullPathName(), b.getFullPathName()); });

    return entries;
}

bool ProductDataFolder::replaceFileWithData (const juce::File& target, const void* data, size_t size)
{
    const auto folder = target.getParentDirectory();

    if (! folder.isDirectory() || target.isDirectory() || (size > 0 && data == nullptr))
        return false;

    // Hidden, with an extension no listing looks for: a temporary file left by a crash is never
    // mistaken for a preset. The random part keeps two writers (two hosts) apart.
    const auto temp = folder.getNonexistentChildFile (
        ".harvelin-write-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()),
        ".tmp", false);

    bool written = false;
    {
        juce::FileOutputStream out (temp);

        if (out.openedOk())
        {
            written = size == 0 || out.write (data, size);
            out.flush();  // also syncs the file to the disk
            written = written && out.getStatus().wasOk();
        }
    }

    // The stream buffers: a short write while flushing is not always reported, so the length
    // on disk is the final word.
    written = written && temp.existsAsFile() && temp.getSize() == static_cast<juce::int64> (size);

    if (! written || ! temp.replaceFileIn (target))
    {
        temp.deleteFile();
        return false;
    }

    return true;
}
} // namespace harvelin::presets
