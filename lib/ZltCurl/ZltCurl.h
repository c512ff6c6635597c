#pragma once
// The whole HTTP client: handle, header list, reply parser and form posts.
#include "ZltCurl/HTTPResponseParser.h"
#include "ZltCurl/HttpPost.h"
#include "ZltCurl/ZltCurlEasy.h"
