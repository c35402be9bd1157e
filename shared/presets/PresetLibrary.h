#pragma once

#include "PresetFileFormat.h"
#include "PresetNames.h"
#include "PresetProduct.h"
#include "ProductDataFolder.h"

#include <mutex>
#include <optional>
#include <vector>

namespace harvelin::presets
{
/** One preset as the lists know it; a value, copied freely. A new record is invalid. */
struct PresetInfo
{
    bool valid = false;        // names a preset that exists in the lists
    juce::String name;         // display name
    int presetIndex = 0;       // position in its category's list
    int categoryIndex = 0;     // position of its category in the category list
    bool isUser = false;       // lies in the user category
    juce::String path;         // full path of the file
};

/** One entry of the category list: a factory sub-folder, or the user folder (always last). */
struct PresetCategory
{
    bool isUser = false;
    juce::String name;         // display name; the user folder's name for the user category
    juce::String folderName;   // the folder's own name on disk
    int index = 0;             // position in the category list
    std::vector<PresetInfo> presets;
};

/** The two name hashes a host state stores to find its preset again. */
struct PresetNameHashes
{
    juce::int32 categoryNameHash = 0;
    juce::int32 presetNameHash = 0;
};

/** A product's presets: the factory categories (one sub-folder each of the factory folder, in
    listing order) and the user category last, with their accepted preset files; the record of
    the current preset; selection by indices, names and name hashes; stepping to the next and
    previous preset; saving and deleting user presets; reading preset files in the format of
    PresetFileFormat.

    The library never applies a preset to its processor: it hands out the payload and the
    caller applies it. Building it reads the folders but creates nothing.

    Threads: the owning processor calls it from the message thread and from the host's
    state-restore threads. Every access to the lists and the current record holds the
    library's own lock, which is held only for copies and lookups (file reads and writes
    happen outside it). Never call the library from the audio thread.
*/
class PresetLibrary
{
public:
    /** product: the product's constants; dataFolder: the product's data folder (normally
        product.dataFolder(), a temporary folder in tests; an empty path lists nothing and
        saves nothing). Lists the folders; the current preset is invalid and named "missing preset"
        until one is selected. */
    PresetLibrary (const PresetProduct& product, const juce::File& dataFolder);

    PresetLibrary (const PresetLibrary&) = delete;
    PresetLibrary& operator= (const PresetLibrary&) = delete;

    //==============================================================================
    // Queries

    std::vector<PresetCategory> getCategories() const;
    int getNumCategories() const;
    /** That category's preset list; empty when the index is out of range. */
    std::vector<PresetInfo> getPresets (int categoryIndex) const;
    PresetInfo getCurrentPreset() const;
    /** Hashes of the current category's and preset's display names, or nothing when the
        current preset is not valid; both read under one lock, so they always belong together. */
    std::optional<PresetNameHashes> getCurrentPresetHashes() const;
    /** Display name, or "" when an index is out of range. */
    juce::String getPresetName (int categoryIndex, int presetIndex) const;
    bool presetExists (int categoryIndex, int presetIndex) const;
    /** -1 if none (never, since the user category is always there). */
    int indexOfFirstUserCategory() const;
    /** True only when a later preset exists, skipping empty categories. */
    bool hasNextPreset() const;
    /** True only when an earlier preset exists, skipping empty categories. */
    bool hasPreviousPreset() const;
    /** The first preset of the category whose display name equals name ignoring letter case;
        an invalid record with empty name and path when none matches. */
    PresetInfo findPresetInCategory (const juce::String& name, int categoryIndex) const;
    /** The preset that savePresetAs (name, categoryIndex) would overwrite, or an invalid
        record when it would create a new file. The browser asks this before it offers
        "Overwrite" instead of "Save". */
    PresetInfo findPresetSavedAs (const juce::String& name, int categoryIndex) const;

    //==============================================================================
    // Selection: each replaces the current record.

    /** False, and the current record unchanged, when an index is out of range. */
    bool selectPreset (int categoryIndex, int presetIndex);
    /** Exact names (letter case counts); walks on past a matching category without the preset.
        On failure the current record becomes invalid and takes presetName. */
    bool selectPresetByName (const juce::String& categoryName, const juce::String& presetName);
    /** The first (category, preset) pair whose display-name hashes match; false, with the
        current record unchanged, when none does. */
    bool selectPresetByHashes (juce::int32 categoryNameHash, juce::int32 presetNameHash);
    /** Selects the next preset, skipping empty categories, and returns the new current record;
        when there is none, changes nothing and returns an invalid record named "error". */
    PresetInfo nextPreset();
    /** As nextPreset, backwards. */
    PresetInfo previousPreset();
    /** After a preset was applied from outside the lists: the current record becomes invalid
        and is named after the file (makePresetDisplayName (fileName, true)). */
    void setImportedPresetName (const juce::String& fileName);
    /** Clears the current record's valid flag; the owner does this when a host state names a
        preset that no longer exists. */
    void invalidateCurrentPreset();

    //==============================================================================
    // Changes on disk

    /** Rebuilds all lists; the current record becomes invalid and named "missing preset". */
    void refresh();
    /** Rebuilds one category's list from its folder; false, with the list kept, when the
        folder does not exist. The current record follows its file to its new index, and
        becomes invalid when its file is no longer there. */
    bool loadCategory (int categoryIndex);
    /** Saves state as a user preset named name (as typed) in the user category categoryIndex.
        The name must pass isSafePresetName. When a preset of the category is listed under the
        display name the new file would get (letter case ignored; the current preset first),
        that preset's file is overwritten; otherwise name + "." + extension is created. On
        success state holds header plus payload, the saved preset is current and the result is
        true. On failure the result is false, no existing file has changed and the current
        record is as it was. */
    bool savePresetAs (juce::MemoryBlock& state, const juce::String& name, int categoryIndex);
    /** Deletes a user preset's file. False, with nothing changed, for a factory category, an
        index out of range or a failed delete; the current record changes (becomes invalid)
        only when it was the deleted preset and the delete succeeded. */
    bool deletePreset (int categoryIndex, int presetIndex);

    //==============================================================================
    // File data

    /** The file's bytes, or nothing when an index is out of range or the file unreadable. */
    std::optional<juce::MemoryBlock> readPresetFile (int categoryIndex, int presetIndex) const;
    /** The preset's product state with any header removed, or nothing when out of range,
        unreadable or not accepted. */
    std::optional<juce::MemoryBlock> readPresetData (int categoryIndex, int presetIndex) const;
    /** The acceptance rule and header removal on a buffer (imported files, text-encoded
        presets), or nothing. */
    std::optional<juce::MemoryBlock> parsePresetData (const void* data, size_t size) const;
    /** Loads the file (refusing files above ProductDataFolder::maxFileSize unread) and applies
        the acceptance rule. */
    bool isValidPresetFile (const juce::File& file) const;
    /** Prepends this product's 16-byte header to state. */
    void addFileHeader (juce::MemoryBlock& state) const;

    //==============================================================================
    // Constants

    const PresetProduct& getProduct() const noexcept { return product; }
    const juce::String& getExtension() const noexcept { return product.extension; }
    const ProductDataFolder& getDataFolder() const noexcept { return dataFolder; }
    /** The folder that holds the user presets (it may not exist yet). */
    juce::File getUserFolder() const;
    juce::File getFactoryFolder() const;

private:
    std::vector<PresetInfo> scanCategoryFolder (const juce::File& folder, int categoryIndex,
                                                bool isUser) const;
    juce::File folderOf (const PresetCategory& category) const;
    bool selectPresetLocked (int categoryIndex, int presetIndex);
    bool presetExistsLocked (int categoryIndex, int presetIndex) const;
    PresetInfo findSavedAsLocked (const juce::String& name, int categoryIndex) const;
    bool loadCategoryUnserialised (int categoryIndex);
    std::optional<std::pair<int, int>> neighbourLocked (int direction) const;

    const PresetProduct product;
    const ProductDataFolder dataFolder;

    // Serialises the operations that read folders and write files (refresh, loadCategory,
    // savePresetAs, deletePreset), so that a scan and the list it installs belong together.
    // Taken before listLock, never while holding it.
    std::mutex diskLock;

    // Guards categories and current. Held only for copies and lookups.
    mutable std::mutex listLock;
    PresetInfo current;
    std::vector<PresetCategory> categories;
};
} // namespace harvelin::presets
