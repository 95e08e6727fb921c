#pragma once
// The service's TLS identity: a self-signed certificate for "localhost" and 127.0.0.1 that a
// client trusts on purpose (it is its own CA), so verification stays on end to end.
#include <filesystem>

namespace school {

struct CertificateFiles {
    std::filesystem::path certificate; // PEM, the file a client adds to its trust
    std::filesystem::path key;         // PEM private key, readable by the owner only
};

// Writes a fresh P-256 key and a certificate valid for `days` days from now (and an hour before,
// against clock skew). Each file is written beside and renamed into place; the key is mode 0600.
// Throws std::runtime_error saying which file could not be made.
void writeSelfSignedCertificate(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile,
                                int days);

// "school-service-cert.pem" and "school-service-key.pem" in `folder` (made if missing). They are
// made again when either is missing or unreadable, when the key does not belong to the
// certificate, or when the certificate has expired or expires within a day.
CertificateFiles ensureCertificate(const std::filesystem::path& folder, int days = 825);

} // namespace school
