// corvella-testserver: the test server as a program a person starts by hand. It answers the
// programs' server commands on 127.0.0.1, lists and serves a folder of update files, keeps
// uploads when asked to, and prints every request it receives. Ends on Ctrl+C.

#include "tools/testserver/TestServer.h"

#include "common/conversion_error.h"
#include "common/eucsjis.h"
#include "common/hexcode.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pthread.h>

namespace {

namespace fs = std::filesystem;
using testserver::Reply;
using testserver::Request;

constexpr std::string_view kUsage =
    "usage: corvella-testserver [--port N] [--folder DIR] [--package FILE] [--save DIR]\n"
    "                           [--tls CERTFILE]\n"
    "  --port N        listen on 127.0.0.1 port N (default: a free port, printed)\n"
    "  --folder DIR    the update files: listed for getupdatelist, served at\n"
    "                  /update_files/<app>/<path> and at /<path>\n"
    "  --package FILE  served at /update/<app>/update.zip\n"
    "  --save DIR      keep uploaded files (contact attachments, error reports) there\n"
    "  --tls CERTFILE  serve HTTPS with a new self-signed certificate written to CERTFILE\n";

struct Options
{
    std::uint16_t port = 0;
    fs::path folder;
    fs::path package;
    fs::path save;
    fs::path certificate;
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// "%xx" and "+" decoded.
std::string UrlDecode(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            decoded +=
                static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// A relative path inside root, or nothing for one that would leave it.
std::optional<fs::path> Inside(const fs::path& root, const std::string& relative)
{
    const fs::path path = fs::path(relative).lexically_normal();
    if (root.empty() || relative.empty() || path.is_absolute() || path.empty() ||
        *path.begin() == "..")
        return std::nullopt;
    return root / path;
}

std::string Timestamp(fs::file_time_type time)
{
    const auto system = std::chrono::file_clock::to_sys(time);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d%H%M", &local);
    return text;
}

// The update list in the server's reply form, UTF-8: "status=0&messages=&path,F=time&...".
std::string UpdateList(const fs::path& folder, const std::string& onlyName)
{
    std::string reply = "status=0&messages=";
    if (folder.empty() || !fs::is_directory(folder))
        return reply;
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path relative = fs::relative(entry.path(), folder);
        if (!onlyName.empty() && relative.filename().string() != onlyName)
            continue;
        entries.push_back(relative.generic_string() + ",F=" + Timestamp(entry.last_write_time()));
    }
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries)
        reply += "&" + entry;
    return reply;
}

std::map<std::string, std::string> Pairs(const std::string& command)
{
    std::map<std::string, std::string> pairs;
    std::size_t begin = 0;
    while (begin <= command.size()) {
        std::size_t end = command.find('&', begin);
        if (end == std::string::npos)
            end = command.size();
        const std::string pair = command.substr(begin, end - begin);
        const std::size_t equals = pair.find('=');
        pairs.emplace(pair.substr(0, equals),
                      equals == std::string::npos ? std::string() : pair.substr(equals + 1));
        begin = end + 1;
    }
    return pairs;
}

std::string ContentType(const fs::path& path)
{
    const std::string extension = path.extension().string();
    if (extension == ".html" || extension == ".htm")
        return "text/html; charset=utf-8";
    if (extension == ".txt")
        return "text/plain";
    if (extension == ".png")
        return "image/png";
    if (extension == ".jpg")
        return "image/jpeg";
    return "application/octet-stream";
}

Reply ServeFile(const std::optional<fs::path>& path)
{
    if (!path || !fs::is_regular_file(*path))
        return Reply::Status(404, "not found\n");
    Reply reply = Reply::Ok(ReadFile(*path));
    reply.headers.emplace_back("Content-Type", ContentType(*path));
    return reply;
}

Reply Answer(const Options& options, const Request& request)
{
    const std::string target = request.target.substr(0, request.target.find('?'));
    std::cout << request.method << " " << request.target << "\n";

    if (request.method == "GET") {
        const std::string updateFiles = "/update_files/";
        if (target.rfind(updateFiles, 0) == 0) {
            const std::string rest = target.substr(updateFiles.size());
            const std::size_t slash = rest.find('/');
            if (slash == std::string::npos)
                return Reply::Status(404);
            return ServeFile(Inside(options.folder, UrlDecode(rest.substr(slash + 1))));
        }
        if (target.rfind("/update/", 0) == 0 && target.size() > 11 &&
            target.substr(target.size() - 11) == "/update.zip")
            return ServeFile(options.package.empty() ? std::nullopt
                                                     : std::optional<fs::path>(options.package));
        return ServeFile(Inside(options.folder, UrlDecode(target.substr(1))));
    }
    if (request.method != "POST")
        return Reply::Status(405);

    // An upload body starts with six digits, the length of its command text.
    std::string command;
    std::string fileBytes;
    const std::string& body = request.body;
    bool upload = body.size() >= 6 && body.find_first_not_of("0123456789") >= 6 &&
                  body.compare(6, 8, "command=") == 0;
    if (upload) {
        const std::size_t length = std::stoul(body.substr(0, 6));
        command = body.substr(6, length);
        fileBytes = body.substr(std::min(body.size(), 6 + length));
    } else {
        try {
            command = HexDecode(body);
        } catch (const ConversionError&) {
            std::cout << "  (neither hex nor upload form, " << body.size() << " bytes)\n";
            return Reply::Ok("status=-1&messages=unreadable");
        }
    }
    std::cout << "  " << ShiftJisToUtf8(command) << "\n";
    auto pairs = Pairs(command);
    if (upload) {
        std::cout << "  file: " << fileBytes.size() << " bytes\n";
        const std::string name = fs::path(ShiftJisToUtf8(pairs["filename"])).filename().string();
        if (!options.save.empty() && !name.empty() && name != "." && name != "..") {
            fs::create_directories(options.save);
            std::ofstream(options.save / name, std::ios::binary) << fileBytes;
            std::cout << "  kept as " << (options.save / name).string() << "\n";
        }
    }
    std::cout.flush();
    if (pairs["command"] == "getupdatelist")
        return Reply::Ok(UpdateList(options.folder, ShiftJisToUtf8(pairs["filename"])));
    return Reply::Ok("status=0");
}

bool ParseOptions(int argc, char* argv[], Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h" || i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        if (argument == "--port")
            options.port = static_cast<std::uint16_t>(std::stoul(value));
        else if (argument == "--folder")
            options.folder = value;
        else if (argument == "--package")
            options.package = value;
        else if (argument == "--save")
            options.save = value;
        else if (argument == "--tls")
            options.certificate = value;
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    Options options;
    std::cout << std::unitbuf; // each request shows as it arrives, also through a pipe
    try {
        if (!ParseOptions(argc, argv, options)) {
            std::cerr << kUsage;
            return 2;
        }
    } catch (const std::exception&) {
        std::cerr << kUsage;
        return 2;
    }

    // Ctrl+C and SIGTERM are waited for below; the server's thread must not take them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    try {
        std::unique_ptr<testserver::TestServer> server;
        if (options.certificate.empty()) {
            server = std::make_unique<testserver::TestServer>(options.port);
        } else {
            const auto identity = testserver::TlsIdentity::SelfSigned();
            std::ofstream(options.certificate, std::ios::binary) << identity.certificatePem;
            server = std::make_unique<testserver::TestServer>(identity, options.port);
        }
        server->SetHandler([&](const Request& request) { return Answer(options, request); });

        std::cout << "corvella-testserver: listening on " << server->Url() << "\n"
                  << "Point the programs at it in <installation folder>/System/Settings.ini:\n"
                  << "  [Server]\n"
                  << "  MakerServer=" << server->Url() << "\n"
                  << "  CompanionServer=" << server->Url() << "\n";
        if (!options.certificate.empty())
            std::cout << "  TrustedCertificates=" << fs::absolute(options.certificate).string()
                      << "\n";
        std::cout << "Ctrl+C ends it." << std::endl;

        int signal = 0;
        sigwait(&stop, &signal);
    } catch (const std::exception& error) {
        std::cerr << "corvella-testserver: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
