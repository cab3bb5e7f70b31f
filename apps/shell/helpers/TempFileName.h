#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Names for new files.

// The path itself when nothing exists there, else the path without its
// extension followed by "-1", "-2" ... and the extension: the first name
// that is free.
std::string getUniquePath(const std::string& path);

// A free path in the folder for a temporary file named after the name:
// "BASE.XXXXXX" with six random letters and digits (from getrandom), then
// the name's extension. A name too long for the file system loses 8 more
// characters of its base at each try. The file itself is not created.
// Empty when no name can be found.
std::string createTempFilePathFromName(const std::string& name, const std::string& folder);

// The index at which object keeps the sorted array sorted, after every
// element that compares equal to it. compare answers <0, 0 or >0.
template <class T, class Compare>
size_t indexToInsertObject(const std::vector<T>& array, const T& object, Compare compare)
{
    size_t low = 0, high = array.size();
    while (low < high)
    {
        const size_t mid = low + (high - low) / 2;
        if (compare(array[mid], object) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    while (low < array.size() && compare(array[low], object) == 0)
        ++low;
    return low;
}
