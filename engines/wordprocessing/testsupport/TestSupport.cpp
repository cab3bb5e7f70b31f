// Test support shared by the test executables of the word-processing and
// rich-text engines. The document builder and the invariant checker join it
// with the document object.
namespace zvwp {
} // namespace zvwp
