#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The reading side of one connection over a captured client byte stream,
// fed in pieces of `chunk` bytes (as reads would deliver them): prints each
// request the connection completes (method, target, version, header
// fields, then the body's length, an upload file's size and SHA-256, or the
// form's parts), each answer the wire layer itself gives (a status line),
// and how the stream ended. Upload files go to uploadFolder (the process's
// temporary folder when empty) and are removed again. With a handler, the
// handler answers the requests instead (and names the upload folder). The
// entry of `zelvane http-parse` and of the http_request and dav_handler
// fuzz targets. When wire is given, it receives every byte the connection
// wrote.
class HTTPServerHandler;
std::string httpParseCapture(const uint8_t* data, size_t size, size_t chunk, const std::string& uploadFolder = std::string(),
                             HTTPServerHandler* handler = nullptr, std::string* wire = nullptr);
