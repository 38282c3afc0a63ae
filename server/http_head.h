// The head of a connection's input read as one HTTP request, for a front end that answers
// some requests before its HTTP library takes them apart. Plain C++, no HTTP library.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "club_service.h"

namespace vantorn::club {

// One request at the head of a connection's bytes, as far as answering it from the kept
// answers needs: a POST with a body of Content-Length bytes and no header that changes how
// the connection or the body is read. Anything else is left to the HTTP library.
struct HeadRequest {
  HttpRequest request;
  std::size_t size = 0;  // header and body
};

// The request at the head of bytes, when bytes begin with a whole one of that kind;
// nullopt for anything else (an incomplete request too).
std::optional<HeadRequest> readHeadRequest(std::string_view bytes);

}  // namespace vantorn::club
