#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace harvelin::presets
{
/** One product's data folder as the preset library sees it: where the factory and the user
    preset folders lie, and the guarded file operations the library performs there.

    Nothing is created when it is built; folders appear only when a user preset is written.
    Every file read is size-checked first (presets and the other small files kept here are far
    below maxFileSize); every file written goes to a temporary file first and then replaces the
    target, so that a failed write leaves the old file as it was.
*/
class ProductDataFolder
{
public:
    /** Files above this size are refused unread (bytes). */
    static constexpr juce::int64 maxFileSize = 64 * 1024;

    enum class EntryKind
    {
        folders,
        files
    };

    ProductDataFolder() = default;
    ProductDataFolder (juce::String appGroupId, juce::File base, juce::String productName);

    /** False when built without a folder (an empty path): nothing is then read or written. */
    bool hasBase() const noexcept { return base.getFullPathName().isNotEmpty(); }

    const juce::String& getAppGroupId() const noexcept { return appGroupId; }
    const juce::File& getBase() const noexcept { return base; }
    const juce::File& getUserRoot() const noexcept { return userRoot; }
    const juce::File& getFactoryRoot() const noexcept { return factoryRoot; }
    const juce::String& getProductName() const noexcept { return productName; }

    /** result becomes the root's child of that name (an absolute name is used unchanged);
        true when that file or folder exists. */
    bool userFileExists (const juce::String& name, juce::File& result) const;
    bool factoryFileExists (const juce::String& name, juce::File& result) const;

    /** The whole file, or nothing when it is missing, not a regular file, unreadable, or larger
        than maxFileSize (then it is not read at all). */
    static std::optional<juce::MemoryBlock> loadFile (const juce::File& file);

    /** Writes data as relativeFolder/fileName below the user root, creating the folders on the
        way. relativeFolder is split at "/"; a level that exists but is not a folder fails the
        call. The file is replaced atomically (see replaceFileWithData). Returns the success. */
    bool writeFile (const juce::String& relativeFolder, const juce::String& fileName,
                    const juce::MemoryBlock& data) const;

    /** The folder's direct entries of one kind that match the wildcard, hidden entries included,
        sorted by folderEntryPrecedes; empty when folder is not an existing folder. */
    static juce::Array<juce::File> listFolderEntries (const juce::File& folder, EntryKind kind,
                                                      const juce::String& wildcard);

    /** Writes size bytes to a new temporary file beside target, checks that all of them
        reached it, then renames it over target (one atomic step where the file system offers
        one). On any failure the temporary file is removed, target is untouched and the
        result is false. target's folder must exist. */
    static bool replaceFileWithData (const juce::File& target, const void* data, size_t size);

private:
    juce::String appGroupId;
    juce::File base;
    juce::File userRoot;
    juce::File factoryRoot;
    juce::String productName;
};
} // namespace harvelin::presets
