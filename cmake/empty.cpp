// Placeholder translation unit for a folder that has no sources yet.
namespace {
[[maybe_unused]] int storepos_empty_unit = 0;
}
