/*
 * Sends one GET through HttpClient with a 10-second connect and 30-second total timeout and
 * returns its status; an exception derived from std::exception is logged and turned into 0.
 */
#include "ui/core/utilities/jgoogleanalytics/HTTPGetMethod.h"

#include "core/util/HttpClient.h"

#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("HTTPGetMethod");
} // namespace

int HTTPGetMethod::request(const QString& url) {
    try {
        HttpClient::Request r;
        r.url = url;
        r.connectTimeoutMs = 10000;
        r.totalTimeoutMs = 30000;
        // The answer is an image nobody looks at.
        r.maxBodyBytes = 64 * 1024;
        return HttpClient::execute(r).status;
    } catch (const std::exception& e) {
        LOG4CXX_INFO(logger, "jAnalytic:track:error:" << e.what());
    }
    return 0;
}

} // namespace brelvo
