// Gives every library at least one translation unit, so a layer can be configured before its
// first source file exists.
namespace quillory::detail {
[[maybe_unused]] static const int kLibraryAnchor = 0;
} // namespace quillory::detail
