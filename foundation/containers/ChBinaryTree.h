#pragma once

#include "foundation/base/ChAutoPointable.h"
#include "foundation/containers/CsLess.h"

// A set of unique values in an unbalanced binary search tree. Values inserted
// in order make it a chain, so every walk here is a loop: no input can run the
// stack out.
template <class T, class Less = CsLess<T>>
class ChBinaryTree : public ChAutoPointable
{
public:
    struct node
    {
        node* parent;
        node* left;
        node* right;
        T value;
    };

    ChBinaryTree() : root(nullptr), less() {}
    ChBinaryTree(const ChBinaryTree&) = delete;
    ChBinaryTree& operator=(const ChBinaryTree&) = delete;
    ~ChBinaryTree() override { clear(); }

    // Deletes every node, children before their parent, left before right.
    void clear()
    {
        node* n = root;
        root = nullptr;
        if (n)
            n->parent = nullptr;
        while (n)
        {
            // The parent links are rewritten on the way down, so the climb
            // back up never depends on what callers stored in them.
            if (n->left)
            {
                n->left->parent = n;
                n = n->left;
                continue;
            }
            if (n->right)
            {
                n->right->parent = n;
                n = n->right;
                continue;
            }
            node* up = n->parent;
            if (up)
            {
                if (up->left == n)
                    up->left = nullptr;
                else
                    up->right = nullptr;
            }
            delete n;
            n = up;
        }
    }

    // The node below n holding a value equivalent to v, or null.
    node* find_internal(const T& v, node* n) const
    {
        while (n)
        {
            if (less(v, n->value))
                n = n->left;
            else if (less(n->value, v))
                n = n->right;
            else
                return n;
        }
        return nullptr;
    }

    // Inserts a copy of v below the link (normally root, with a null parent).
    // Returns the new node, or null when an equivalent value is present.
    node* insert_internal(const T& v, node*& link, node* parent)
    {
        node** at = &link;
        while (*at)
        {
            node* n = *at;
            if (less(v, n->value))
                at = &n->left;
            else if (less(n->value, v))
                at = &n->right;
            else
                return nullptr;
            parent = n;
        }
        *at = new node{parent, nullptr, nullptr, v};
        return *at;
    }

    node* root;
    Less less;
};
