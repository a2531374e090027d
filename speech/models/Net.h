#pragma once
// The model layer fetches through the platform's HTTP session and URL helpers; these
// declarations give them the layer's own short names.
#include "platform/net/HttpSession.h"
#include "platform/net/Url.h"

namespace sonwick {

using quillory::net::CurlSession;
using quillory::net::HttpRequest;
using quillory::net::HttpResponse;
using quillory::net::HttpSession;
using quillory::net::ProxySettings;
using quillory::net::StreamHandler;
using quillory::net::Url;
using quillory::net::percentEncodeSegment;
using quillory::net::redactedUrl;

}  // namespace sonwick
