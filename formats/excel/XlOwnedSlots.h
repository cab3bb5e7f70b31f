#pragma once
// Record fields that own what they point to: setting one deletes the object
// (or array) it held unless the new value is that same object. The value
// may be a null pointer constant.

template <class T, class V>
void replaceOwned(T*& slot, V value)
{
    if (slot != value)
        delete slot;
    slot = value;
}

template <class T, class V>
void replaceOwnedArray(T*& slot, V value)
{
    if (slot != value)
        delete[] slot;
    slot = value;
}
