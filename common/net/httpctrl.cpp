#include "common/net/httpctrl.h"

#include "common/MessagePump.h"
#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/hexcode.h"
#include "common/strctrl.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// ---- libcurl handles ----

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter
{
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct UrlDeleter
{
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
struct ListDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Url = std::unique_ptr<CURLU, UrlDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// ---- The address ----

// The address as a parsed URL, or a result code. The address names its scheme, or takes
// https/http from the request's `secure`, which also turns "http://" into "https://". A port
// in the address wins over the request's port.
int BuildUrl(std::string address, const ServerRequest& request, Url& url, bool& https)
{
    std::string rest;
    const std::size_t schemeEnd = address.find("://");
    const std::size_t firstSlash = address.find('/');
    if (schemeEnd != std::string::npos &&
        (firstSlash == std::string::npos || schemeEnd < firstSlash)) {
        const std::string scheme = LowerCase(address.substr(0, schemeEnd));
        if (scheme != "http" && scheme != "https")
            return kHttpUnrecognizedScheme;
        https = scheme == "https" || request.secure;
        rest = address.substr(schemeEnd + 3);
    } else {
        https = request.secure;
        rest = address;
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == ':')
        return kHttpInvalidUrl;
    address = (https ? "https://" : "http://") + rest;

    url.reset(curl_url());
    if (!url)
        return kHttpInternalError;
    if (curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
        return kHttpInvalidUrl;
    char* port = nullptr;
    if (curl_url_get(url.get(), CURLUPART_PORT, &port, 0) == CURLUE_OK) {
        curl_free(port);
    } else if (request.port != 0) {
        const std::string text = std::to_string(request.port);
        if (curl_url_set(url.get(), CURLUPART_PORT, text.c_str(), 0) != CURLUE_OK)
            return kHttpInvalidUrl;
    }
    return kHttpOk;
}

// ---- Headers ----

// The header lines of the block, a name given again replacing the earlier value in its
// place. Content-Length is left to the transfer, which sends the body's real length; the
// Accept and Expect headers libcurl would add on its own are switched off.
int BuildHeaderList(std::string_view block, HeaderList& list)
{
    std::vector<std::pair<std::string, std::string>> headers;
    for (std::size_t begin = 0; begin < block.size();) {
        std::size_t end = block.find('\n', begin);
        if (end == std::string_view::npos)
            end = block.size();
        std::string_view line = block.substr(begin, end - begin);
        begin = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            continue;
        const std::string name = TrimBlanks(line.substr(0, colon));
        const std::string value = TrimBlanks(line.substr(colon + 1));
        const std::string key = LowerCase(name);
        if (key == "content-length")
            continue;
        bool replaced = false;
        for (auto& header : headers) {
            if (LowerCase(header.first) == key) {
                header.second = value;
                replaced = true;
            }
        }
        if (!replaced)
            headers.emplace_back(name, value);
    }
    headers.emplace_back("Accept", "");
    headers.emplace_back("Expect", "");

    curl_slist* head = nullptr;
    for (const auto& [name, value] : headers) {
        // "Name:" with nothing after it keeps libcurl from sending that header at all.
        std::string line = name + (value.empty() ? ":" : ": " + value);
        curl_slist* next = curl_slist_append(head, line.c_str());
        if (!next) {
            curl_slist_free_all(head);
            return kHttpInternalError;
        }
        head = next;
    }
    list.reset(head);
    return kHttpOk;
}

// ---- The transfer ----

struct Transfer
{
    std::string* reply = nullptr;
    std::size_t maxReplyBytes = 0;
    bool tooLarge = false;
    const std::function<bool()>* keepGoing = nullptr;
    bool cancelled = false;
};

std::size_t WriteReply(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    const std::size_t room = transfer->maxReplyBytes - transfer->reply->size();
    if (bytes > room) {
        transfer->reply->append(data, room);
        transfer->tooLarge = true;
        return 0;
    }
    transfer->reply->append(data, bytes);
    return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<Transfer*>(user);
    if (*transfer->keepGoing && !(*transfer->keepGoing)()) {
        transfer->cancelled = true;
        return 1;
    }
    return 0;
}

int ResultOfCurl(CURLcode code, const Transfer& transfer, long responseCode, long redirects)
{
    switch (code) {
    case CURLE_OK:
        return kHttpOk;
    case CURLE_WRITE_ERROR:
        return transfer.tooLarge ? kHttpReplyTooLarge : kHttpInternalError;
    case CURLE_FILESIZE_EXCEEDED:
        return kHttpReplyTooLarge;
    case CURLE_ABORTED_BY_CALLBACK:
        return kHttpCancelled;
    case CURLE_OPERATION_TIMEDOUT:
        return kHttpTimeout;
    case CURLE_URL_MALFORMAT:
        return kHttpInvalidUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return kHttpNameNotResolved;
    case CURLE_COULDNT_CONNECT:
        return kHttpCannotConnect;
    case CURLE_PEER_FAILED_VERIFICATION:
        return kHttpInvalidCertificate;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_USE_SSL_FAILED:
        return kHttpSecurityChannelError;
    case CURLE_TOO_MANY_REDIRECTS:
        return kHttpRedirectFailed;
    case CURLE_UNSUPPORTED_PROTOCOL:
        // Either a redirect to a scheme that is not allowed, or a reply without an HTTP
        // status line (which libcurl takes for HTTP/0.9 and refuses).
        return redirects > 0 || (responseCode >= 300 && responseCode < 400)
                   ? kHttpRedirectFailed
                   : kHttpInvalidServerResponse;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
    case CURLE_BAD_CONTENT_ENCODING:
        return kHttpInvalidServerResponse;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return kHttpConnectionAborted;
    default:
        return kHttpInternalError;
    }
}

// Waits about a second between attempts, asking keepGoing every 50 ms.
bool PauseBetweenAttempts(const ServerRequest& request)
{
    using namespace std::chrono;
    const auto until = steady_clock::now() + milliseconds(1000);
    while (steady_clock::now() < until) {
        if (request.keepGoing && !request.keepGoing())
            return false;
        std::this_thread::sleep_for(
            std::min<steady_clock::duration>(milliseconds(50), until - steady_clock::now()));
    }
    return true;
}

// Drops a cut double-byte character at the end of a value, as AppendField does.
std::string Pair(std::string_view name, std::string_view value)
{
    return std::string(name) + "=" + AppendField("", value, "&", false);
}

std::string JoinPairs(const std::vector<std::string>& pairs)
{
    std::string text;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        text += (i == 0 ? "" : "&") + pairs[i];
    return text;
}

// A decimal number with an optional sign, the whole text; nothing else counts.
bool ReadInteger(std::string_view text, int& value)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The lines of a text split at "\r\n", "\r" or "\n"; a line end at the very end makes no
// empty last line.
std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(begin));
            break;
        }
        lines.emplace_back(text.substr(begin, end - begin));
        begin = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// One exchange with address: a POST of *body with the header block, or a GET when body is
// null. The reply collects what arrives, whatever the result.
int Exchange(const ServerRequest& request, const std::string& address, std::string_view headers,
             const std::string_view* body, std::string& reply)
{
    reply.clear();
    InitCurlOnce();

    Url url;
    bool https = false;
    if (const int result = BuildUrl(address, request, url, https); result != kHttpOk)
        return result;
    HeaderList headerList;
    if (const int result = BuildHeaderList(headers, headerList); result != kHttpOk)
        return result;
    std::string trusted;
    if (!request.trustedCertificates.empty()) {
        try {
            trusted = ReadWholeFile(request.trustedCertificates);
        } catch (const FileError&) {
        }
        if (trusted.empty())
            return kHttpSecurityChannelError;
    }

    Easy easy(curl_easy_init());
    if (!easy)
        return kHttpInternalError;
    CURL* h = easy.get();
    Transfer transfer;
    transfer.reply = &reply;
    transfer.maxReplyBytes = request.maxReplyBytes;
    transfer.keepGoing = &request.keepGoing;

    const long timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : 300;
    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
        ok = ok && curl_easy_setopt(h, option, value) == CURLE_OK;
    };
    set(CURLOPT_CURLU, url.get());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    if (body) {
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDS, body->data());
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    }
    set(CURLOPT_HTTPHEADER, headerList.get());
    // Redirects keep the POST, and never leave HTTPS once it was used.
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 5L);
    set(CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
    set(CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    // The environment's proxy variables never apply: an empty proxy means none.
    set(CURLOPT_PROXY, request.useProxy ? request.proxy.c_str() : "");
    if (request.useProxy)
        set(CURLOPT_NOPROXY, request.proxyBypass.c_str());
    set(CURLOPT_CONNECTTIMEOUT,
        request.connectTimeoutSeconds > 0 ? static_cast<long>(request.connectTimeoutSeconds)
                                          : timeout);
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, timeout);
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplyBytes));
    set(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    curl_blob blob{};
    if (!trusted.empty()) {
        blob.data = trusted.data();
        blob.len = trusted.size();
        blob.flags = CURL_BLOB_NOCOPY;
        set(CURLOPT_CAINFO_BLOB, &blob);
    }
    set(CURLOPT_WRITEFUNCTION, &WriteReply);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    if (request.keepGoing) {
        set(CURLOPT_NOPROGRESS, 0L);
        set(CURLOPT_XFERINFOFUNCTION, &Progress);
        set(CURLOPT_XFERINFODATA, static_cast<void*>(&transfer));
    }
    if (!ok)
        return kHttpInternalError;

    const CURLcode code = curl_easy_perform(h);
    long responseCode = 0;
    long redirects = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &responseCode);
    curl_easy_getinfo(h, CURLINFO_REDIRECT_COUNT, &redirects);
    if (code != CURLE_OK)
        return ResultOfCurl(code, transfer, responseCode, redirects);
    if (responseCode < 100 || responseCode > 999)
        return kHttpStatusNotNumber;
    return responseCode == 200 ? kHttpOk : static_cast<int>(responseCode);
}

} // namespace

void InitServerRequest(ServerRequest& request)
{
    request = ServerRequest{};
}

std::string MimeTypeOf(std::string_view fileName)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTypes{{
        {"exe", "application/octet-stream"},
        {"txt", "text/plain"},
        {"mp3", "audio/x-mp3"},
        {"jpg", "image/jpeg"},
        {"gif", "image/gif"},
        {"png", "image/png"},
        {"swf", "application/x-shockwave-flash"},
        {"pdf", "application/pdf"},
        {"zip", "application/x-zip-compressed"},
        {"csv", "application/octet-stream"},
        {"flv", "video/flv"},
        {"url", "application/octet-stream"},
    }};
    const std::string extension = ExtLower(fileName);
    for (const auto& [ext, type] : kTypes) {
        if (extension == ext)
            return std::string(type);
    }
    return "application/octet-stream";
}

std::string BuildUploadHeaders(std::string_view fileName, std::size_t bodyLength)
{
    LineBuffer buffer;
    buffer.Init();
    buffer.AppendLine("Pragma: public");
    buffer.AppendLine("Expires: 0");
    buffer.AppendLine("Cache-Control: must-revalidate, post-check=0, pre-check=0");
    buffer.AppendLine("Cache-Control: private");
    buffer.AppendLine("Content-Type: " + MimeTypeOf(fileName));
    if (!fileName.empty()) {
        // A name may hold any byte but "/" here; a line end in it must not start a header.
        std::string name = ExtractNamePart(fileName);
        for (char& c : name) {
            if (c == '\r' || c == '\n')
                c = '_';
        }
        buffer.AppendLine("Content-Disposition: attachment; filename=" + name + ";");
    }
    buffer.AppendLine("Content-Transfer-Encoding: binary");
    buffer.AppendLine("Content-Length: " + std::to_string(bodyLength));
    return buffer.Finish();
}

int PostOnce(std::string_view headers, std::string_view body, std::string& reply,
             const ServerRequest& request)
{
    return Exchange(request, request.server + request.scriptPath, headers, &body, reply);
}

int PostToServer(std::string_view headers, std::string_view body, std::string& reply,
                 const ServerRequest& request)
{
    constexpr int kAttempts = 2;
    int result = kHttpOk;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        result = PostOnce(headers, body, reply, request);
        const bool retryable =
            result == 500 || result == 503 || result == kHttpInvalidServerResponse;
        // No pause after the last attempt: it would only hold the caller up.
        if (!retryable || attempt == kAttempts)
            break;
        ProcessMessages();
        if (!PauseBetweenAttempts(request))
            return kHttpCancelled;
    }
    return result;
}

std::string CommunicationFailedMessage(int code)
{
    return SJIS("通信に失敗しました(") + std::to_string(code) + ")";
}

std::string UrlEncode(std::string_view text)
{
    static constexpr std::string_view kKept = "!$'()*-./@_";
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || kKept.find(c) != std::string_view::npos) {
            encoded += c;
        } else if (c == ' ') {
            encoded += '+';
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%.2x", byte);
            encoded += hex;
        }
    }
    return encoded;
}

std::string HexBody(std::string_view commandText)
{
    return HexEncode(commandText);
}

std::string UploadBody(std::string_view commandText, std::string_view fileBytes)
{
    char length[16];
    std::snprintf(length, sizeof length, "%6.6d", static_cast<int>(commandText.size()));
    std::string body;
    body.reserve(6 + commandText.size() + fileBytes.size());
    body.append(length).append(commandText).append(fileBytes);
    return body;
}

std::string UpdateListCommand(std::string_view app, std::string_view fileName)
{
    return "command=getupdatelist&app=" + std::string(app) + "&filename=" + std::string(fileName);
}

std::string InformationCommand(std::string_view title, std::string_view name,
                               std::string_view email, std::string_view text,
                               std::string_view attachedFile)
{
    const std::string lines = ReplaceText(ReplaceText(text, "\r\n", "\n"), "\n", "<br>");
    return JoinPairs({"command=information", Pair("app", kAppName), Pair("title", title),
                      Pair("name", name), Pair("email", email), Pair("text", lines),
                      Pair("tmpfile", attachedFile)});
}

std::string FileUploadCommand(std::string_view attachedFile)
{
    return "command=fileupload&filename=" + ExtractNamePart(attachedFile) + "&binary=";
}

std::string ErrorReportUploadCommand(std::string_view archiveFile)
{
    return "command=excepterrorfileupload&filename=" + ExtractNamePart(archiveFile) + "&binary=";
}

int PostHexCommand(std::string_view commandText, std::string& reply, const ServerRequest& request)
{
    const std::string body = HexBody(commandText);
    return PostToServer(BuildUploadHeaders("", body.size()), body, reply, request);
}

int PostUploadCommand(std::string_view commandText, std::string_view fileBytes, std::string& reply,
                      const ServerRequest& request)
{
    const std::string body = UploadBody(commandText, fileBytes);
    return PostToServer(BuildUploadHeaders("", body.size()), body, reply, request);
}

int RequestUpdateList(std::string_view app, std::string_view fileName, const ServerRequest& server,
                      std::vector<std::string>& entries, std::string& message)
{
    entries.clear();
    message.clear();
    ServerRequest request = server;
    request.scriptPath = std::string(kServerScriptPath);
    std::string reply;
    int result = PostHexCommand(UpdateListCommand(app, fileName), reply, request);

    if (result == kHttpOk) {
        entries = SplitLines(ReplaceText(Utf8ToShiftJis(reply), "&", "\r\n"));
        int statusLine = -1;
        int messagesLine = -1;
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            const std::string name = NameOfLine(entries[i]);
            if (name == "status") {
                if (!ReadInteger(ValueOfLine(entries[i]), result))
                    result = -300;
                statusLine = i;
            } else if (name == "messages") {
                message = ValueOfLine(entries[i]);
                messagesLine = i;
            }
        }
        // The later line first, so the earlier one keeps its position.
        for (const int line :
             {std::max(statusLine, messagesLine), std::min(statusLine, messagesLine)}) {
            if (line >= 0)
                entries.erase(entries.begin() + line);
        }
    }
    if (result != kHttpOk && message.empty())
        message = CommunicationFailedMessage(result);
    return result;
}

int RequestUpdateList(std::string_view app, std::string_view fileName, std::string_view server,
                      std::vector<std::string>& entries, std::string& message)
{
    ServerRequest request;
    InitServerRequest(request);
    request.server = std::string(server);
    return RequestUpdateList(app, fileName, request, entries, message);
}

std::string UpdateFileUrl(std::string_view server, std::string_view app, std::string_view path,
                          std::string_view timeText)
{
    return std::string(server) + "/update_files/" + std::string(app) + "/" +
           UrlEncode(ShiftJisToUtf8(path)) + "?" + std::string(timeText);
}

std::string UpdatePackageUrl(std::string_view server, std::string_view app,
                             std::string_view timeText)
{
    return std::string(server) + "/update/" + std::string(app) + "/update.zip?" +
           std::string(timeText);
}

int DownloadToFile(std::string_view url, std::string_view path, const ServerRequest& options)
{
    std::string bytes;
    const int result = Exchange(options, std::string(url), "", nullptr, bytes);
    if (result != kHttpOk)
        return result;
    try {
        WriteWholeFile(path, bytes);
    } catch (const FileError&) {
        return kHttpFileNotWritten;
    }
    return kHttpOk;
}
