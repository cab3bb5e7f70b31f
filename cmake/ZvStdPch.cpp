// The compile that makes the precompiled standard headers of the
// instrumented libraries (cmake/ZvComponent.cmake, zv_std_pch).
