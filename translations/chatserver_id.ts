<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="id">
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Batal</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ya</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Tidak</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Tutup</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Batal</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ya</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Tidak</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Tutup</translation>
    </message>
</context>
<context>
    <name>ServerIdentity</name>
    <message>
        <source>cannot write %1: %2</source>
        <translation>tidak dapat menulis %1: %2</translation>
    </message>
    <message>
        <source>cannot set the permissions of %1</source>
        <translation>tidak dapat mengatur izin %1</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>tidak dapat membaca %1: %2</translation>
    </message>
    <message>
        <source>%1 holds no PEM certificate</source>
        <translation>%1 tidak berisi sertifikat PEM</translation>
    </message>
    <message>
        <source>%1 holds no PEM private key without a passphrase</source>
        <translation>%1 tidak berisi kunci privat PEM tanpa frasa sandi</translation>
    </message>
    <message>
        <source>the key in %1 does not belong to the certificate in %2</source>
        <translation>kunci di %1 bukan milik sertifikat di %2</translation>
    </message>
    <message>
        <source>the key in %1 is of a kind the server cannot use (RSA, ECDSA or DSA)</source>
        <translation>kunci di %1 berjenis yang tidak dapat dipakai server (RSA, ECDSA atau DSA)</translation>
    </message>
    <message>
        <source>cannot read the key in %1</source>
        <translation>tidak dapat membaca kunci di %1</translation>
    </message>
    <message>
        <source>the TLS library cannot use the certificate in %1 with the key in %2</source>
        <translation>pustaka TLS tidak dapat memakai sertifikat di %1 dengan kunci di %2</translation>
    </message>
    <message>
        <source>cannot make the data folder %1</source>
        <translation>tidak dapat membuat folder data %1</translation>
    </message>
    <message>
        <source>cannot lock %1 to make the server&apos;s certificate</source>
        <translation>tidak dapat mengunci %1 untuk membuat sertifikat server</translation>
    </message>
    <message>
        <source>cannot make the server&apos;s key and certificate</source>
        <translation>tidak dapat membuat kunci dan sertifikat server</translation>
    </message>
</context>
<context>
    <name>ServerMain</name>
    <message>
        <source>cannot listen: %1</source>
        <translation>tidak dapat menunggu koneksi: %1</translation>
    </message>
    <message>
        <source>cannot watch SIGINT and SIGTERM</source>
        <translation>tidak dapat memantau SIGINT dan SIGTERM</translation>
    </message>
    <message>
        <source>no history: %1</source>
        <translation>tanpa riwayat: %1</translation>
    </message>
    <message>
        <source>history in %1</source>
        <translation>riwayat di %1</translation>
    </message>
    <message>
        <source>TLS is not available (no TLS backend of Qt with OpenSSL found)</source>
        <translation>TLS tidak tersedia (tidak ada backend TLS Qt dengan OpenSSL)</translation>
    </message>
    <message>
        <source>the setting FramedModeratorPassword gives the password again at the next start</source>
        <translation>pengaturan FramedModeratorPassword memberikan kata sandi itu lagi pada start berikutnya</translation>
    </message>
    <message>
        <source>%1: the new password holds until the server stops</source>
        <translation>%1: kata sandi baru berlaku sampai server berhenti</translation>
    </message>
    <message>
        <source>the moderator password in %1 must differ from InitialModeratorPassword, which every legacy client is sent</source>
        <translation>kata sandi moderator di %1 harus berbeda dari InitialModeratorPassword, yang dikirim ke setiap klien lama</translation>
    </message>
</context>
<context>
    <name>ServerSettings</name>
    <message>
        <source>setting %1 must be a whole number from %2 to %3</source>
        <translation>pengaturan %1 harus bilangan bulat dari %2 sampai %3</translation>
    </message>
    <message>
        <source>cannot read configuration file %1</source>
        <translation>tidak dapat membaca berkas konfigurasi %1</translation>
    </message>
    <message>
        <source>configuration file %1 is not a valid INI file</source>
        <translation>berkas konfigurasi %1 bukan berkas INI yang sah</translation>
    </message>
    <message>
        <source>setting %1 must be true or false</source>
        <translation>pengaturan %1 harus true atau false</translation>
    </message>
    <message>
        <source>settings Certificate and Key go together: give both or neither</source>
        <translation>pengaturan Certificate dan Key harus bersama: berikan keduanya atau tidak sama sekali</translation>
    </message>
    <message>
        <source>setting %1 must be 1 to %2 characters without control characters</source>
        <translation>pengaturan %1 harus 1 sampai %2 karakter tanpa karakter kontrol</translation>
    </message>
    <message>
        <source>setting %1 must differ from the legacy moderator password, which every legacy client is sent</source>
        <translation>pengaturan %1 harus berbeda dari kata sandi moderator lama, yang dikirim ke setiap klien lama</translation>
    </message>
</context>
<context>
    <name>ServerTexts</name>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Nama Pengguna</translation>
    </message>
    <message>
        <source>User Nick</source>
        <translation>Nick Pengguna</translation>
    </message>
    <message>
        <source>User Local Host</source>
        <translation>Host Lokal Pengguna</translation>
    </message>
    <message>
        <source>Active Connection</source>
        <translation>Koneksi aktif:</translation>
    </message>
    <message>
        <source>0 </source>
        <translation>0</translation>
    </message>
    <message>
        <source>&amp;Activate</source>
        <translation>&amp;Aktifkan</translation>
    </message>
    <message>
        <source>&amp;Deactivate</source>
        <translation>&amp;Nonaktifkan</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Tutup</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Kata Sandi Moderator</translation>
    </message>
    <message>
        <source>Set Password For Moderator</source>
        <translation>Atur kata sandi moderator</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Kata sandi lama</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>Kata sandi baru</translation>
    </message>
    <message>
        <source>Re-enter New Password</source>
        <translation>Ulangi kata sandi baru</translation>
    </message>
    <message>
        <source>Button1</source>
        <translation>Ubah</translation>
    </message>
    <message>
        <source>Button2</source>
        <translation>Batal</translation>
    </message>
    <message>
        <source>Password Salah</source>
        <translation>Kata sandi salah</translation>
    </message>
    <message>
        <source> Password missmatch</source>
        <translation>Kata sandi baru tidak sama</translation>
    </message>
    <message>
        <source>Form3</source>
        <translation>Mode Moderator</translation>
    </message>
    <message>
        <source>Set Moderator Mode </source>
        <translation>Atur mode moderator:</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Aktif</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Nonaktif</translation>
    </message>
    <message>
        <source>Connection refused: all %1 places are taken</source>
        <translation>Koneksi ditolak: semua %1 tempat sudah terisi</translation>
    </message>
    <message>
        <source>Request from position %1 dropped: %2</source>
        <translation>Permintaan dari posisi %1 dibuang: %2</translation>
    </message>
    <message>
        <source> (1 more error)</source>
        <translation> (1 kesalahan lagi)</translation>
    </message>
    <message>
        <source> (%1 more errors)</source>
        <translation> (%1 kesalahan lagi)</translation>
    </message>
    <message numerus="yes">
        <source>%n  Connection(S)</source>
        <translation>
            <numerusform>%n koneksi</numerusform>
        </translation>
    </message>
    <message>
        <source>Moderator</source>
        <translation>Moderator</translation>
    </message>
    <message>
        <source>Transport</source>
        <translation>Transportasi</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ya</translation>
    </message>
    <message>
        <source>no</source>
        <translation>tidak</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>tidak diketahui</translation>
    </message>
    <message>
        <source>Clear &amp;History</source>
        <translation>Hapus &amp;Riwayat</translation>
    </message>
    <message>
        <source>Forget every line of the room&apos;s history? Clients that join later see none of it.</source>
        <translation>Lupakan semua baris riwayat ruang? Klien yang bergabung kemudian tidak akan melihatnya.</translation>
    </message>
    <message>
        <source>The legacy and the framed moderator passwords must differ: every legacy client is sent the legacy one</source>
        <translation>Kata sandi moderator lama dan kata sandi moderator berbingkai harus berbeda: setiap klien lama dikirimi yang lama</translation>
    </message>
    <message>
        <source>A moderator password has 1 to 255 characters and no control characters</source>
        <translation>Kata sandi moderator terdiri dari 1 sampai 255 karakter tanpa karakter kontrol</translation>
    </message>
</context>
<context>
    <name>server::ModeratorSecret</name>
    <message>
        <source>cannot write %1: %2</source>
        <translation>tidak dapat menulis %1: %2</translation>
    </message>
    <message>
        <source>cannot make the data folder %1</source>
        <translation>tidak dapat membuat folder data %1</translation>
    </message>
    <message>
        <source>cannot lock %1 to make the moderator password</source>
        <translation>tidak dapat mengunci %1 untuk membuat kata sandi moderator</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>tidak dapat membaca %1: %2</translation>
    </message>
    <message>
        <source>%1 holds no usable moderator password (1 to %2 characters, no control characters): correct it, or remove it to have a new one made</source>
        <translation>%1 tidak berisi kata sandi moderator yang dapat dipakai (1 sampai %2 karakter, tanpa karakter kontrol): perbaiki, atau hapus agar dibuat yang baru</translation>
    </message>
</context>
<context>
    <name>server::RoomAnnouncer</name>
    <message>
        <source>no system bus (%1)</source>
        <translation>tidak ada bus sistem (%1)</translation>
    </message>
    <message>
        <source>avahi-daemon gave no entry group</source>
        <translation>avahi-daemon tidak memberi grup entri</translation>
    </message>
    <message>
        <source>announced through avahi-daemon as %1</source>
        <translation>diumumkan melalui avahi-daemon sebagai %1</translation>
    </message>
    <message>
        <source>avahi-daemon proposed no other name for %1</source>
        <translation>avahi-daemon tidak mengusulkan nama lain untuk %1</translation>
    </message>
    <message>
        <source>the name %1 is taken on the LAN; trying %2</source>
        <translation>nama %1 sudah dipakai di LAN; mencoba %2</translation>
    </message>
    <message>
        <source>not announced through avahi-daemon: %1</source>
        <translation>tidak diumumkan melalui avahi-daemon: %1</translation>
    </message>
    <message>
        <source>avahi-daemon is not running</source>
        <translation>avahi-daemon tidak berjalan</translation>
    </message>
</context>
<context>
    <name>server::ServerConsole</name>
    <message>
        <source>already listening on port %1</source>
        <translation>sudah menunggu koneksi di port %1</translation>
    </message>
    <message>
        <source>users: %1 registered, %2 connections</source>
        <translation>pengguna: %1 terdaftar, %2 koneksi</translation>
    </message>
    <message>
        <source>error: %1</source>
        <translation>kesalahan: %1</translation>
    </message>
    <message>
        <source>%1 log lines dropped: output was not read</source>
        <translation>%1 baris log dibuang: keluaran tidak dibaca</translation>
    </message>
    <message>
        <source>%1	%2	%3	%4	moderator: %5	%6</source>
        <translation>%1	%2	%3	%4	moderator: %5	%6</translation>
    </message>
    <message>
        <source>usage: users | mode on | mode off | password [legacy|framed] OLD NEW REPEAT | history clear | activate | deactivate | quit</source>
        <translation>pemakaian: users | mode on | mode off | password [legacy|framed] LAMA BARU ULANGI | history clear | activate | deactivate | quit</translation>
    </message>
    <message>
        <source>moderator password of the framed transport (shown this once, kept in %1): %2</source>
        <translation>kata sandi moderator transport berbingkai (ditampilkan sekali ini, disimpan di %1): %2</translation>
    </message>
    <message>
        <source>a moderator password of the framed transport was made and kept in %1, readable by the server&apos;s user only; this log does not show it</source>
        <translation>kata sandi moderator transport berbingkai dibuat dan disimpan di %1, hanya dapat dibaca pengguna server; log ini tidak menampilkannya</translation>
    </message>
</context>
<context>
    <name>server::ServerCore</name>
    <message>
        <source>position %1</source>
        <translation>posisi %1</translation>
    </message>
    <message>
        <source>connection opened at position %1; connections: %2</source>
        <translation>koneksi dibuka di posisi %1; koneksi: %2</translation>
    </message>
    <message>
        <source>closed</source>
        <translation>tertutup</translation>
    </message>
    <message>
        <source>second Register from %1 ignored</source>
        <translation>Register kedua dari %1 diabaikan</translation>
    </message>
    <message>
        <source>registered at position %1: nick %2, name %3, host %4</source>
        <translation>terdaftar di posisi %1: nick %2, nama %3, host %4</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>keluar</translation>
    </message>
    <message>
        <source>position %1 %2; connections: %3</source>
        <translation>posisi %1 %2; koneksi: %3</translation>
    </message>
    <message>
        <source>position %1 is now known as %2</source>
        <translation>posisi %1 sekarang bernama %2</translation>
    </message>
    <message>
        <source>position %1 may not be known as %2: the nick is in use</source>
        <translation>posisi %1 tidak boleh bernama %2: nick itu sedang dipakai</translation>
    </message>
    <message>
        <source>closing the connection at %1: %2</source>
        <translation>menutup koneksi di %1: %2</translation>
    </message>
    <message>
        <source>registration time-out: no Register within %1 ms</source>
        <translation>batas waktu pendaftaran: tidak ada Register dalam %1 ms</translation>
    </message>
    <message>
        <source>registration grace: it held up a Register behind it for %1 ms</source>
        <translation>tenggang pendaftaran: koneksi ini menahan Register di belakangnya selama %1 ms</translation>
    </message>
    <message>
        <source>deactivated</source>
        <translation>dinonaktifkan</translation>
    </message>
    <message>
        <source>moderator password changed</source>
        <translation>kata sandi moderator diganti</translation>
    </message>
    <message>
        <source>moderator mode on</source>
        <translation>mode moderator aktif</translation>
    </message>
    <message>
        <source>moderator mode off</source>
        <translation>mode moderator nonaktif</translation>
    </message>
    <message>
        <source>request %1</source>
        <translation>permintaan %1</translation>
    </message>
    <message>
        <source>position %1 (%2)</source>
        <translation>posisi %1 (%2)</translation>
    </message>
    <message>
        <source>%1 made moderator by %2</source>
        <translation>%1 dijadikan moderator oleh %2</translation>
    </message>
    <message>
        <source>moderator login refused: moderator mode is off</source>
        <translation>masuk sebagai moderator ditolak: mode moderator nonaktif</translation>
    </message>
    <message>
        <source>moderator login refused: wrong password</source>
        <translation>masuk sebagai moderator ditolak: kata sandi salah</translation>
    </message>
    <message>
        <source>%1: %2 wrong moderator passwords; its logins are refused for %3 s</source>
        <translation>%1: %2 kali kata sandi moderator salah; upaya masuknya ditolak selama %3 detik</translation>
    </message>
    <message>
        <source>%1 logged in as moderator</source>
        <translation>%1 masuk sebagai moderator</translation>
    </message>
    <message>
        <source>%1 refused: not a moderator</source>
        <translation>%1 ditolak: bukan moderator</translation>
    </message>
    <message>
        <source> (%1 more refusals since the last line)</source>
        <translation> (%1 penolakan lagi sejak baris terakhir)</translation>
    </message>
    <message>
        <source>history is off; nothing to clear</source>
        <translation>riwayat mati; tidak ada yang dihapus</translation>
    </message>
    <message>
        <source>history cleared</source>
        <translation>riwayat dihapus</translation>
    </message>
    <message>
        <source>%1 from a legacy connection to a framed member dropped</source>
        <translation>%1 dari koneksi lama ke anggota berbingkai dibuang</translation>
    </message>
    <message>
        <source>framed moderator password changed</source>
        <translation>kata sandi moderator berbingkai diganti</translation>
    </message>
    <message>
        <source>moderator login refused: empty, too long or holding control characters</source>
        <translation>masuk sebagai moderator ditolak: kosong, terlalu panjang, atau berisi karakter kontrol</translation>
    </message>
</context>
<context>
    <name>server::ServerSocketLink</name>
    <message>
        <source>position %1 (%2) closed: %3</source>
        <translation>posisi %1 (%2) ditutup: %3</translation>
    </message>
    <message>
        <source>connection from %1 refused: %2</source>
        <translation>koneksi dari %1 ditolak: %2</translation>
    </message>
    <message>
        <source>Chat on %1</source>
        <translation>Obrolan di %1</translation>
    </message>
    <message>
        <source>not announced on UDP port %1: %2</source>
        <translation>tidak diumumkan di port UDP %1: %2</translation>
    </message>
</context>
<context>
    <name>server::ServerWindow</name>
    <message>
        <source>Certificate fingerprint:</source>
        <translation>Sidik jari sertifikat:</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Salin</translation>
    </message>
    <message>
        <source>Copy the fingerprint, for the users to compare with what their client shows</source>
        <translation>Salin sidik jari, agar pengguna dapat membandingkannya dengan yang ditampilkan klien mereka</translation>
    </message>
    <message>
        <source>Moderators on the framed transport log in with this password:

%1

It is kept in %2, readable by the server&apos;s user only, and shown this once. The legacy port&apos;s password is another, which every legacy client is sent.</source>
        <translation>Moderator pada transport berbingkai masuk dengan kata sandi ini:

%1

Kata sandi ini disimpan di %2, hanya dapat dibaca pengguna server, dan ditampilkan sekali ini. Kata sandi port lama adalah yang lain, yang dikirim ke setiap klien lama.</translation>
    </message>
</context>
<context>
    <name>server::SqliteHistory</name>
    <message>
        <source>cannot create the data folder %1</source>
        <translation>tidak dapat membuat folder data %1</translation>
    </message>
    <message>
        <source>another chatserver (process %1) already uses the data folder %2</source>
        <translation>chatserver lain (proses %1) sudah memakai folder data %2</translation>
    </message>
    <message>
        <source>another chatserver already uses the data folder %1</source>
        <translation>chatserver lain sudah memakai folder data %1</translation>
    </message>
    <message>
        <source>cannot write the lock file in the data folder %1</source>
        <translation>tidak dapat menulis berkas kunci di folder data %1</translation>
    </message>
    <message>
        <source>cannot open the history %1: %2</source>
        <translation>tidak dapat membuka riwayat %1: %2</translation>
    </message>
    <message>
        <source>history file %1 is damaged (%2); moved aside to %3, a new one is started</source>
        <translation>berkas riwayat %1 rusak (%2); dipindahkan ke %3, berkas baru dimulai</translation>
    </message>
    <message>
        <source>history file %1 is damaged (%2) and cannot be moved aside</source>
        <translation>berkas riwayat %1 rusak (%2) dan tidak dapat dipindahkan</translation>
    </message>
    <message>
        <source>history resumed; %1 lines of the pause could not be kept</source>
        <translation>riwayat berlanjut; %1 baris selama jeda tidak dapat disimpan</translation>
    </message>
    <message>
        <source>history resumed</source>
        <translation>riwayat berlanjut</translation>
    </message>
    <message>
        <source>history paused: cannot write %1 (%2); the chat goes on, the history resumes by itself</source>
        <translation>riwayat dijeda: tidak dapat menulis %1 (%2); obrolan tetap berjalan, riwayat berlanjut sendiri</translation>
    </message>
    <message>
        <source>history could not be cleared: %1</source>
        <translation>riwayat tidak dapat dihapus: %1</translation>
    </message>
</context>
<context>
    <name>server::TopicFile</name>
    <message>
        <source>cannot read the topic file %1: %2</source>
        <translation>tidak dapat membaca berkas topik %1: %2</translation>
    </message>
    <message>
        <source>the topic file %1 is too large; starting without a topic</source>
        <translation>berkas topik %1 terlalu besar; mulai tanpa topik</translation>
    </message>
    <message>
        <source>the topic file %1 is damaged; starting without a topic</source>
        <translation>berkas topik %1 rusak; mulai tanpa topik</translation>
    </message>
    <message>
        <source>cannot create the data folder %1</source>
        <translation>tidak dapat membuat folder data %1</translation>
    </message>
    <message>
        <source>cannot write the topic file %1: %2</source>
        <translation>tidak dapat menulis berkas topik %1: %2</translation>
    </message>
</context>
</TS>
