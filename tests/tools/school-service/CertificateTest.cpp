/*
 * Exercises the certificate functions on real files in temporary folders, with no server involved.
 * readFile() returns a file's bytes, which is how the tests tell a kept certificate from a remade
 * one: a new one has a random serial and a new key, so its bytes differ. daysLeft() parses the PEM
 * on its own and folds readability, names and expiry into one number. The tests create and keep a
 * pair, ruin a good pair in several ways, and make the folder creation fail.
 */
#include "tools/school-service/Certificate.h"

#include "tests/support/TempFolder.h"
#include "tests/support/RunApp.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Days from now until the certificate in `file` expires, or -1 when it cannot be read.
int daysLeft(const std::filesystem::path& file) {
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return -1;
    X509* cert = PEM_read_X509(in, nullptr, nullptr, nullptr);
    std::fclose(in);
    if (!cert) return -1;
    int days = 0, seconds = 0;
    // A null start time means now. The result is whole days with the rest in seconds, so a
    // certificate made for 825 days reads as 824 days and some seconds once a second has passed;
    // hence the 824 in the tests.
    ASN1_TIME_diff(&days, &seconds, nullptr, X509_get0_notAfter(cert));
    // The name a client checks: 127.0.0.1 and localhost.
    const bool names =
        X509_check_ip_asc(cert, "127.0.0.1", 0) == 1 && X509_check_host(cert, "localhost", 0, 0, nullptr) == 1;
    X509_free(cert);
    return names ? days : -1;
}

} // namespace

TEST(SchoolCertificate, EnsureMakesAPairOnceAndKeepsTheKeyPrivate) {
    testsupport::TempFolder temp;
    const auto folder = std::filesystem::path(temp.path()) / "certs";
    const auto files = school::ensureCertificate(folder);
    EXPECT_EQ(files.certificate, folder / "school-service-cert.pem");
    EXPECT_EQ(files.key, folder / "school-service-key.pem");
    EXPECT_GE(daysLeft(files.certificate), 824);
    struct stat info {};
    ASSERT_EQ(::stat(files.key.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string certificate = readFile(files.certificate);
    school::ensureCertificate(folder);
    EXPECT_EQ(readFile(files.certificate), certificate) << "a usable certificate was made again";
    EXPECT_FALSE(std::filesystem::exists(folder / "school-service-cert.pem.part"));
}

TEST(SchoolCertificate, EnsureMakesItAgainWhenItCannotBeUsed) {
    using Spoil = std::function<void(const school::CertificateFiles&, const std::filesystem::path& spare)>;
    // Each case starts from a good pair and spoils it in one way. For the foreign key, the new
    // certificate goes to a spare file and only its key lands over the real one, so both files
    // still parse but no longer match.
    const struct {
        const char* what;
        Spoil spoil;
    } cases[] = {
        {"key missing", [](auto& files, auto&) { std::filesystem::remove(files.key); }},
        {"certificate missing", [](auto& files, auto&) { std::filesystem::remove(files.certificate); }},
        {"certificate garbled", [](auto& files, auto&) { std::ofstream(files.certificate) << "not a certificate"; }},
        {"key of another certificate",
         [](auto& files, auto& spare) { school::writeSelfSignedCertificate(spare / "c.pem", files.key, 825); }},
        {"expires within a day",
         [](auto& files, auto&) { school::writeSelfSignedCertificate(files.certificate, files.key, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder temp;
        const auto files = school::ensureCertificate(temp.path());
        c.spoil(files, temp.path());
        // When the certificate was removed this is empty text, which still differs from the remade
        // file. With only the key removed it is the untouched original, so the difference shows
        // that the certificate is replaced along with the key.
        const std::string spoiled = readFile(files.certificate);
        school::ensureCertificate(temp.path());
        EXPECT_NE(readFile(files.certificate), spoiled);
        EXPECT_GE(daysLeft(files.certificate), 824);
        // The remade pair belongs together: once more changes nothing.
        const std::string remade = readFile(files.certificate);
        school::ensureCertificate(temp.path());
        EXPECT_EQ(readFile(files.certificate), remade);
    }
}

TEST(SchoolCertificate, AFolderThatCannotBeMadeIsAClearError) {
    testsupport::TempFolder temp;
    temp.write("file", "x");
    try {
        // The parent of the wanted folder is a regular file, so no directory can be created under
        // it.
        school::ensureCertificate(std::filesystem::path(temp.file("file")) / "certs");
        FAIL() << "made a folder inside a file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("certificate folder"), std::string::npos) << e.what();
    }
}
