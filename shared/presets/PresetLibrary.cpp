/*
 * Keeps an in-memory list of a product's presets, factory categories first and the user category
 * last, together with a copy of the current preset. Scans read the folders and build new lists,
 * queries return copies, and saving or deleting changes the disk and then rescans the category.
 * Two mutexes divide the work: diskLock serialises scans and changes on disk, listLock guards the
 * categories and the current preset. Where both are needed, diskLock is taken first. Methods
 * ending in Locked expect listLock to be held, those ending in Unserialised expect diskLock.
 */
#include "PresetLibrary.h"

namespace harvelin::presets
{
namespace
{
// Gives the stepping methods something to return when there is no neighbour; the current preset
// itself is left as it was.
PresetInfo errorRecord()
{
    PresetInfo info;
    info.name = "error";
    return info;
}

bool samePath (const juce::String& a, const juce::String& b)
{
    // juce::File compares ignoring case where the file system does.
    return a.isNotEmpty() && juce::File (a) == juce::File (b);
}
} // namespace

PresetLibrary::PresetLibrary (const PresetProduct& productIn, const juce::File& dataFolderIn)
    : product (productIn),
      dataFolder (productIn.appGroupId, dataFolderIn, productIn.productFolderName)
{
    current.name = "missing preset";
    refresh();
}

//==============================================================================
// With no data folder at all (an empty path) every folder below it is empty too, so that
// nothing is listed or written relative to the file system's root.
juce::File PresetLibrary::getUserFolder() const
{
    return dataFolder.hasBase() ? dataFolder.getUserRoot().getChildFile (product.userFolderName) : juce::File();
}

juce::File PresetLibrary::getFactoryFolder() const
{
    return dataFolder.hasBase() ? dataFolder.getFactoryRoot().getChildFile (product.factoryFolderName)
                                : juce::File();
}

// Uses only the category's kind and folder name and reads no list state, so refresh can call it
// for a category that is not installed yet.
juce::File PresetLibrary::folderOf (const PresetCategory& category) const
{
    if (! dataFolder.hasBase())
        return {};

    return category.isUser ? dataFolder.getUserRoot().getChildFile (category.folderName)
                           : getFactoryFolder().getChildFile (category.folderName);
}

// Reads each candidate file to check it, so this can be slow and is called without listLock held.
// A preset's index is its position among the accepted files: with a good, a refused and another
// good file, the two good ones get 0 and 1. Other methods use that index directly as a vector
// position.
std::vector<PresetInfo> PresetLibrary::scanCategoryFolder (const juce::File& folder, int categoryIndex,
                                                           bool isUser) const
{
    std::vector<PresetInfo> presets;

    for (const auto& file : ProductDataFolder::listFolderEntries (folder, ProductDataFolder::EntryKind::files,
                                                                  "*." + product.extension))
    {
        // Refused files are left out without a trace and use up no index.
        if (! isValidPresetFile (file))
            continue;

        PresetInfo info;
        info.valid = true;
        info.name = makePresetDisplayName (file.getFileName(), isUser);
        info.presetIndex = static_cast<int> (presets.size());
        info.categoryIndex = categoryIndex;
        info.isUser = isUser;
        info.path = file.getFullPathName();
        presets.push_back (std::move (info));
    }

    return presets;
}

//==============================================================================
// Queries

std::vector<PresetCategory> PresetLibrary::getCategories() const
{
    std::lock_guard<std::mutex> lock (listLock);
    return categories;
}

int PresetLibrary::getNumCategories() const
{
    std::lock_guard<std::mutex> lock (listLock);
    return static_cast<int> (categories.size());
}

std::vector<PresetInfo> PresetLibrary::getPresets (int categoryIndex) const
{
    std::lock_guard<std::mutex> lock (listLock);

    if (categoryIndex < 0 || categoryIndex >= static_cast<int> (categories.size()))
        return {};

    // Returned by value, so the caller's list stays intact when a later scan replaces this one.
    return categories[static_cast<size_t> (categoryIndex)].presets;
}

PresetInfo PresetLibrary::getCurrentPreset() const
{
    std::lock_guard<std::mutex> lock (listLock);
    return current;
}

// The pair can be handed to selectPresetByHashes to find the preset again after indices have
// changed. Nothing is returned while the current preset is invalid, even though it may still carry
// a name.
std::optional<PresetNameHashes> PresetLibrary::getCurrentPresetHashes() const
{
    std::lock_guard<std::mutex> lock (listLock);

    if (! current.valid || current.categoryIndex < 0
        || current.categoryIndex >= static_cast<int> (categories.size()))
        return std::nullopt;

    return PresetNameHashes { presetNameHash (categories[static_cast<size_t> (current.categoryIndex)].name),
                              presetNameHash (current.name) };
}

// The caller holds listLock. Negative indices are rejected before the casts to size_t, which would
// turn them into huge positions.
bool PresetLibrary::presetExistsLocked (int categoryIndex, int presetIndex) const
{
    return categoryIndex >= 0 && presetIndex >= 0
           && categoryIndex < static_cast<int> (categories.size())
           && presetIndex < static_cast<int> (categories[static_cast<size_t> (categoryIndex)].presets.size());
}

juce::String PresetLibrary::getPresetName (int categoryIndex, int presetIndex) const
{
    std::lock_guard<std::mutex> lock (listLock);

    if (! presetExistsLocked (categoryIndex, presetIndex))
        return {};

    return categories[static_cast<size_t> (categoryIndex)].presets[static_cast<size_t> (presetIndex)].name;
}

bool PresetLibrary::presetExists (int categoryIndex, int presetIndex) const
{
    std::lock_guard<std::mutex> lock (listLock);
    return presetExistsLocked (categoryIndex, presetIndex);
}

// The user category is appended after the factory ones, so with three factory folders the result
// is 3.
int PresetLibrary::indexOfFirstUserCategory() const
{
    std::lock_guard<std::mutex> lock (listLock);

    for (const auto& category : categories)
        if (category.isUser)
            return category.index;

    return -1;
}

// Steps through all categories as one sequence, skipping empty ones and stopping at both ends
// without wrapping. With category sizes 2, 0 and 3, the step forward from (0, 1) gives (2, 0), the
// step back from (2, 0) gives (0, 1), and (2, 2) has no next preset. The caller holds listLock.
std::optional<std::pair<int, int>> PresetLibrary::neighbourLocked (int direction) const
{
    if (! current.valid || ! presetExistsLocked (current.categoryIndex, current.presetIndex))
        return std::nullopt;

    const auto sizeOf = [this] (int categoryIndex)
    { return static_cast<int> (categories[static_cast<size_t> (categoryIndex)].presets.size()); };

    const int numCategories = static_cast<int> (categories.size());
    const int c = current.categoryIndex;
    const int p = current.presetIndex;

    if (direction > 0)
    {
        if (p + 1 < sizeOf (c))
            return std::make_pair (c, p + 1);

        for (int k = c + 1; k < numCategories; ++k)
            if (sizeOf (k) > 0)
                return std::make_pair (k, 0);
    }
    else
    {
        if (p > 0)
            return std::make_pair (c, p - 1);

        for (int k = c - 1; k >= 0; --k)
            if (sizeOf (k) > 0)
                return std::make_pair (k, sizeOf (k) - 1);
    }

    return std::nullopt;
}

bool PresetLibrary::hasNextPreset() const
{
    std::lock_guard<std::mutex> lock (listLock);
    return neighbourLocked (+1).has_value();
}

bool PresetLibrary::hasPreviousPreset() const
{
    std::lock_guard<std::mutex> lock (listLock);
    return neighbourLocked (-1).has_value();
}

// Ignores case, unlike selectPresetByName, and returns the first match in list order.
PresetInfo PresetLibrary::findPresetInCategory (const juce::String& name, int categoryIndex) const
{
    std::lock_guard<std::mutex> lock (listLock);

    if (categoryIndex >= 0 && categoryIndex < static_cast<int> (categories.size()))
        for (const auto& preset : categories[static_cast<size_t> (categoryIndex)].presets)
            if (preset.name.equalsIgnoreCase (name))
                return preset;

    return {};
}

PresetInfo PresetLibrary::findPresetSavedAs (const juce::String& name, int categoryIndex) const
{
    std::lock_guard<std::mutex> lock (listLock);
    return findSavedAsLocked (name, categoryIndex);
}

// Picks the listed preset that a save under this name would overwrite; a default record means a
// new file. Three rules apply in order: the current preset by display name, then an exact file
// name, then any display name that matches apart from case. The caller holds listLock.
PresetInfo PresetLibrary::findSavedAsLocked (const juce::String& name, int categoryIndex) const
{
    if (categoryIndex < 0 || categoryIndex >= static_cast<int> (categories.size()))
        return {};

    const auto& category = categories[static_cast<size_t> (categoryIndex)];

    if (! category.isUser || ! isSafePresetName (name))
        return {};

    // The new file would be listed under this name; a second file under the same name (or
    // one differing only in case, which is the same file where names ignore case) would make
    // two presets the musician cannot tell apart, so the listed one is overwritten instead.
    const auto fileName = name + "." + product.extension;
    const auto displayName = makePresetDisplayName (fileName, true);

    // The current preset first: the browser's save button passes the current display name, and
    // the file to overwrite is the one the musician is working on.
    if (current.valid && current.categoryIndex == categoryIndex
        && presetExistsLocked (categoryIndex, current.presetIndex)
        && current.name.equalsIgnoreCase (displayName))
        return category.presets[static_cast<size_t> (current.presetIndex)];

    // An exact file name goes before a looser match: where the file system tells "Bass" from
    // "bass", both can be listed, and saving "bass" should not hit "Bass" merely because it comes
    // first.
    for (const auto& preset : category.presets)
        if (juce::File (preset.path).getFileName() == fileName)
            return preset;

    for (const auto& preset : category.presets)
        if (preset.name.equalsIgnoreCase (displayName))
            return preset;

    return {};
}

//==============================================================================
// Selection

bool PresetLibrary::selectPresetLocked (int categoryIndex, int presetIndex)
{
    if (! presetExistsLocked (categoryIndex, presetIndex))
        return false;

    // The record is copied, not referenced, because a rescan replaces the vector it comes from.
    current = categories[static_cast<size_t> (categoryIndex)].presets[static_cast<size_t> (presetIndex)];
    return true;
}

bool PresetLibrary::selectPreset (int categoryIndex, int presetIndex)
{
    std::lock_guard<std::mutex> lock (listLock);
    return selectPresetLocked (categoryIndex, presetIndex);
}

bool PresetLibrary::selectPresetByName (const juce::String& categoryName, const juce::String& presetName)
{
    std::lock_guard<std::mutex> lock (listLock);

    for (const auto& category : categories)
    {
        // The search goes on after a matching category without the preset, since two folders may
        // yield the same display name.
        if (category.name != categoryName)
            continue;

        for (const auto& preset : category.presets)
            if (preset.name == presetName)
                return selectPresetLocked (category.index, preset.presetIndex);
    }

    // Only the flag and the name change here. The indices and path still belong to the preset
    // selected before, so they mean nothing until valid is checked.
    current.valid = false;
    current.name = presetName;
    return false;
}

// A miss leaves the current preset alone, whereas selectPresetByName marks it invalid. If two
// names share a hash, the first in list order wins.
bool PresetLibrary::selectPresetByHashes (juce::int32 categoryNameHash, juce::int32 presetNameHashIn)
{
    std::lock_guard<std::mutex> lock (listLock);

    for (const auto& category : categories)
    {
        if (presetNameHash (category.name) != categoryNameHash)
            continue;

        for (const auto& preset : category.presets)
            if (presetNameHash (preset.name) == presetNameHashIn)
                return selectPresetLocked (category.index, preset.presetIndex);
    }

    return false;
}

PresetInfo PresetLibrary::nextPreset()
{
    std::lock_guard<std::mutex> lock (listLock);

    // Finding the neighbour and selecting it happen under one lock, so no rescan can shift the
    // indices in between.
    if (const auto next = neighbourLocked (+1); next && selectPresetLocked (next->first, next->second))
        return current;

    return errorRecord();
}

PresetInfo PresetLibrary::previousPreset()
{
    std::lock_guard<std::mutex> lock (listLock);

    if (const auto previous = neighbourLocked (-1); previous && selectPresetLocked (previous->first, previous->second))
        return current;

    return errorRecord();
}

// An imported preset has no place in the list, so only its name is shown. With valid cleared,
// stepping to a neighbour and asking for hashes both yield nothing until a preset is selected
// again.
void PresetLibrary::setImportedPresetName (const juce::String& fileName)
{
    const auto name = makePresetDisplayName (fileName, true);
    std::lock_guard<std::mutex> lock (listLock);
    current.valid = false;
    current.name = name;
}

void PresetLibrary::invalidateCurrentPreset()
{
    std::lock_guard<std::mutex> lock (listLock);
    current.valid = false;
}

//==============================================================================
// Changes on disk

void PresetLibrary::refresh()
{
    std::lock_guard<std::mutex> disk (diskLock);

    // Scan everything first, then install it in one step under the list lock.
    std::vector<PresetCategory> fresh;

    for (const auto& folder : ProductDataFolder::listFolderEntries (getFactoryFolder(),
                                                                    ProductDataFolder::EntryKind::folders, "*"))
    {
        PresetCategory category;
        category.isUser = false;
        category.folderName = folder.getFileName();
        category.name = makePresetDisplayName (category.folderName, false);
        // Taken before the push, so the index equals the position the category will have in the
        // list.
        category.index = static_cast<int> (fresh.size());
        category.presets = scanCategoryFolder (folder, category.index, false);
        fresh.push_back (std::move (category));
    }

    // Added whatever its folder contains, because savePresetAs needs a user category even before
    // the first preset is saved.
    PresetCategory user;
    user.isUser = true;
    user.name = product.userFolderName;
    user.folderName = product.userFolderName;
    user.index = static_cast<int> (fresh.size());
    user.presets = scanCategoryFolder (folderOf (user), user.index, true);
    fresh.push_back (std::move (user));

    std::lock_guard<std::mutex> lock (listLock);
    categories = std::move (fresh);
    // All indices may have changed, so the selection is dropped here; loadCategory instead follows
    // the current preset by its path.
    current.valid = false;
    current.name = "missing preset";
}

// Takes diskLock for outside callers. Saving and deleting already hold it and call the
// unserialised form directly, since locking a std::mutex twice on one thread is undefined
// behaviour.
bool PresetLibrary::loadCategory (int categoryIndex)
{
    std::lock_guard<std::mutex> disk (diskLock);
    return loadCategoryUnserialised (categoryIndex);
}

// Rescans one category and leaves the others alone. The caller holds diskLock but not listLock,
// which is taken here in short stretches.
bool PresetLibrary::loadCategoryUnserialised (int categoryIndex)
{
    juce::File folder;
    bool isUser = false;

    {
        // The lock covers only the copying of folder and kind, so that queries need not wait while
        // the files are scanned.
        std::lock_guard<std::mutex> lock (listLock);

        if (categoryIndex < 0 || categoryIndex >= static_cast<int> (categories.size()))
            return false;

        const auto& category = categories[static_cast<size_t> (categoryIndex)];
        folder = folderOf (category);
        isUser = category.isUser;
    }

    if (! folder.isDirectory())
    {
        // The list is kept as it was, but a current preset whose file went with the folder is
        // no longer one that can be loaded again.
        std::lock_guard<std::mutex> lock (listLock);

        if (current.valid && current.categoryIndex == categoryIndex && ! juce::File (current.path).existsAsFile())
            current.valid = false;

        return false;
    }

    auto presets = scanCategoryFolder (folder, categoryIndex, isUser);

    std::lock_guard<std::mutex> lock (listLock);
    // The index checked earlier still holds: refresh, which replaces the whole list, needs the
    // diskLock our caller has.
    categories[static_cast<size_t> (categoryIndex)].presets = std::move (presets);

    // The current preset follows its file to its new index; when the file is gone it is no
    // longer valid (it keeps its name, so the bar still shows what was loaded).
    if (current.valid && current.categoryIndex == categoryIndex)
    {
        bool found = false;

        for (const auto& preset : categories[static_cast<size_t> (categoryIndex)].presets)
        {
            // Matched by path because indices move: when the file at index 1 is deleted, a current
            // preset at index 3 is found again at 2.
            if (samePath (preset.path, current.path))
            {
                current = preset;
                found = true;
                break;
            }
        }

        if (! found)
            current.valid = false;
    }

    return true;
}

// Changes state in place: once the checks have passed, the block starts with the file header, even
// when writing then fails. A retry therefore needs a fresh state, or the file would get two
// headers.
bool PresetLibrary::savePresetAs (juce::MemoryBlock& state, const juce::String& name, int categoryIndex)
{
    std::lock_guard<std::mutex> disk (diskLock);

    // A typed name never becomes a path, and an empty or oversized state would become a file
    // the lists refuse, in place of the preset it overwrites.
    if (! isSafePresetName (name) || state.getSize() == 0
        || state.getSize() + PresetFileFormat::headerSize > static_cast<size_t> (ProductDataFolder::maxFileSize))
        return false;

    juce::File target;

    {
        std::lock_guard<std::mutex> lock (listLock);

        if (categoryIndex < 0 || categoryIndex >= static_cast<int> (categories.size())
            || ! categories[static_cast<size_t> (categoryIndex)].isUser)
            return false;

        // Overwriting keeps the listed file's own name, which may differ in case from the typed
        // one.
        const auto existing = findSavedAsLocked (name, categoryIndex);
        target = existing.valid ? juce::File (existing.path)
                                : getUserFolder().getChildFile (name + "." + product.extension);
    }

    // writeFile gets only a folder name and a file name, so a target in some other folder would
    // end up in the user folder under the same name. Such a target is refused before anything is
    // written.
    if (! dataFolder.hasBase() || target.getParentDirectory() != getUserFolder())
        return false;

    addFileHeader (state);

    if (! dataFolder.writeFile (product.userFolderName, target.getFileName(), state))
        return false;

    loadCategoryUnserialised (categoryIndex);

    std::lock_guard<std::mutex> lock (listLock);

    // The rescan decides the outcome: the saved preset becomes current, with its new index, only
    // if its file is now listed.
    for (const auto& preset : categories[static_cast<size_t> (categoryIndex)].presets)
    {
        if (samePath (preset.path, target.getFullPathName()))
        {
            current = preset;
            return true;
        }
    }

    return false;
}

// Works for user presets only. The path is copied under listLock, and diskLock keeps other saves,
// deletes and scans out until the rescan is done.
bool PresetLibrary::deletePreset (int categoryIndex, int presetIndex)
{
    std::lock_guard<std::mutex> disk (diskLock);

    juce::File file;

    {
        std::lock_guard<std::mutex> lock (listLock);

        if (! presetExistsLocked (categoryIndex, presetIndex)
            || ! categories[static_cast<size_t> (categoryIndex)].isUser)
            return false;

        file = juce::File (categories[static_cast<size_t> (categoryIndex)]
                               .presets[static_cast<size_t> (presetIndex)].path);
    }

    // A file that is already gone counts as deleted; a failed delete changes nothing.
    if (! file.deleteFile())
        return false;

    // The reload drops the record and invalidates the current preset if it was this one.
    loadCategoryUnserialised (categoryIndex);
    return true;
}

//==============================================================================
// File data

std::optional<juce::MemoryBlock> PresetLibrary::readPresetFile (int categoryIndex, int presetIndex) const
{
    juce::String path;

    {
        std::lock_guard<std::mutex> lock (listLock);

        if (! presetExistsLocked (categoryIndex, presetIndex))
            return std::nullopt;

        path = categories[static_cast<size_t> (categoryIndex)].presets[static_cast<size_t> (presetIndex)].path;
    }

    // Read after listLock is released, so the file may have changed or vanished since it was
    // listed; callers must handle an empty result.
    return ProductDataFolder::loadFile (juce::File (path));
}

// Applies the acceptance rule again to the bytes just read, so being listed earlier does not
// guarantee a payload now.
std::optional<juce::MemoryBlock> PresetLibrary::readPresetData (int categoryIndex, int presetIndex) const
{
    const auto file = readPresetFile (categoryIndex, presetIndex);

    if (! file)
        return std::nullopt;

    return parsePresetData (file->getData(), file->getSize());
}

std::optional<juce::MemoryBlock> PresetLibrary::parsePresetData (const void* data, size_t size) const
{
    return PresetFileFormat::extractPresetPayload (data, size, product.pluginCode, product.rawStateSize);
}

// Uses the same rule as parsePresetData but only asks whether a payload exists, which saves
// copying it for each file in a scan.
bool PresetLibrary::isValidPresetFile (const juce::File& file) const
{
    const auto data = ProductDataFolder::loadFile (file);
    return data && PresetFileFormat::findPresetPayload (data->getData(), data->getSize(),
                                                        product.pluginCode, product.rawStateSize);
}

// Stamps the product's own plug-in code, the one findPresetPayload later compares when this
// product reads the file back.
void PresetLibrary::addFileHeader (juce::MemoryBlock& state) const
{
    PresetFileFormat::addFileHeader (state, product.pluginCode, product.formatVersion);
}
} // namespace harvelin::presets
