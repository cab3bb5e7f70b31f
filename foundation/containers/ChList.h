#pragma once
#include <cstdint>
#include <type_traits>

// A node of ChList: the sentinel and every element live in one of these.
template <class T>
struct ChListNode
{
    ChListNode* next = nullptr;
    ChListNode* prev = nullptr;
    T value = T();
};

// A position in a list: a node. Stepping follows next/prev; the end position
// is the sentinel.
template <class T, class Ref, class Ptr>
class ChListIterator
{
public:
    ChListIterator() : node(nullptr) {}
    explicit ChListIterator(ChListNode<T>* n) : node(n) {}
    ChListIterator(const ChListIterator& other) = default;
    ChListIterator& operator=(const ChListIterator& other) = default;
    // A modifiable position converts to a read-only one.
    template <class R2, class P2,
              class = typename std::enable_if<std::is_same<R2, T&>::value && !std::is_same<Ref, T&>::value>::type>
    ChListIterator(const ChListIterator<T, R2, P2>& other) : node(other.node)
    {
    }

    Ref operator*() const { return node->value; }
    Ptr operator->() const { return &node->value; }

    ChListIterator& operator++()
    {
        node = node->next;
        return *this;
    }
    ChListIterator operator++(int)
    {
        ChListIterator old(*this);
        node = node->next;
        return old;
    }
    ChListIterator& operator--()
    {
        node = node->prev;
        return *this;
    }
    ChListIterator operator--(int)
    {
        ChListIterator old(*this);
        node = node->prev;
        return old;
    }

    template <class R2, class P2>
    bool operator==(const ChListIterator<T, R2, P2>& other) const
    {
        return node == other.node;
    }
    template <class R2, class P2>
    bool operator!=(const ChListIterator<T, R2, P2>& other) const
    {
        return node != other.node;
    }

    ChListNode<T>* node;
};

// Backwards position over a forward one: it shows the value of the node before
// the wrapped position, and stepping forward moves the wrapped position back.
template <class I>
class ChReverseIterator
{
public:
    ChReverseIterator() : base() {}
    explicit ChReverseIterator(I b) : base(b) {}

    decltype(*I()) operator*() const
    {
        I before = base;
        --before;
        return *before;
    }
    auto operator->() const -> decltype(I().operator->())
    {
        I before = base;
        --before;
        return before.operator->();
    }

    ChReverseIterator& operator++()
    {
        --base;
        return *this;
    }
    ChReverseIterator operator++(int)
    {
        ChReverseIterator old(*this);
        --base;
        return old;
    }
    ChReverseIterator& operator--()
    {
        ++base;
        return *this;
    }

    bool operator==(const ChReverseIterator& other) const { return base == other.base; }
    bool operator!=(const ChReverseIterator& other) const { return base != other.base; }

    I base;
};

// Doubly linked list, a ring through a sentinel node that holds no element.
template <class T>
class ChList
{
public:
    typedef ChListIterator<T, T&, T*> iterator;
    typedef ChListIterator<T, const T&, const T*> const_iterator;
    typedef ChReverseIterator<iterator> reverse_iterator;
    typedef ChReverseIterator<const_iterator> const_reverse_iterator;

    ChList() : head(new ChListNode<T>()), count(0)
    {
        head->next = head;
        head->prev = head;
    }

    // Copies hold their own nodes.
    ChList(const ChList& other) : ChList()
    {
        for (const_iterator it = other.begin(); it != other.end(); ++it)
            push_back(*it);
    }
    ChList& operator=(const ChList& other)
    {
        if (this != &other)
        {
            ChList copy(other);
            swapWith(copy);
        }
        return *this;
    }

    ~ChList()
    {
        clear();
        delete head;
        head = nullptr;
    }

    iterator begin() { return iterator(head->next); }
    const_iterator begin() const { return const_iterator(head->next); }
    iterator end() { return iterator(head); }
    const_iterator end() const { return const_iterator(head); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    uint32_t size() const { return count; }

    // Inserts a copy of the value before pos and returns its position.
    iterator insert(const_iterator pos, const T& value)
    {
        ChListNode<T>* n = new ChListNode<T>();
        try
        {
            n->value = value;
        }
        catch (...)
        {
            delete n;
            throw;
        }
        ChListNode<T>* at = pos.node;
        n->next = at;
        n->prev = at->prev;
        at->prev->next = n;
        at->prev = n;
        ++count;
        return iterator(n);
    }

    void push_back(const T& value) { insert(end(), value); }

    // Removes the element at pos and returns the position after it. The end
    // position holds no element: erasing it changes nothing.
    iterator erase(const_iterator pos)
    {
        ChListNode<T>* n = pos.node;
        if (n == head)
            return end();
        ChListNode<T>* after = n->next;
        n->prev->next = after;
        after->prev = n->prev;
        delete n;
        --count;
        return iterator(after);
    }

    void clear()
    {
        ChListNode<T>* n = head->next;
        while (n != head)
        {
            ChListNode<T>* next = n->next;
            delete n;
            n = next;
        }
        head->next = head;
        head->prev = head;
        count = 0;
    }

    ChListNode<T>* head;
    uint32_t count;

private:
    void swapWith(ChList& other)
    {
        ChListNode<T>* h = head;
        head = other.head;
        other.head = h;
        uint32_t c = count;
        count = other.count;
        other.count = c;
    }
};
