# The server's tests fill small file systems of their own (a full disk for
# COPY and uploads) with the host tests' helper.
if(ZV_TEST_TARGET)
  target_sources(${ZV_TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tools/zelvane/tests/SmallFileSystem.cpp)
endif()
