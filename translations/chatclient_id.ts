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
    <name>client::AboutDialog</name>
    <message>
        <source>About</source>
        <translation>Tentang</translation>
    </message>
    <message>
        <source>Zem Chatting Program</source>
        <translation>Program Zem Chatting</translation>
    </message>
    <message>
        <source>Free to use and to share on your own network.</source>
        <translation>Bebas dipakai dan dibagikan di jaringan anda sendiri.</translation>
    </message>
    <message>
        <source>Written by the Zem Chatting developers.</source>
        <translation>Ditulis oleh para pengembang Zem Chatting.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>client::ChangeNickDialog</name>
    <message>
        <source>Change Nickname</source>
        <translation>Ganti Nick</translation>
    </message>
    <message>
        <source>Enter New Nickname</source>
        <translation>Masukkan nick baru</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Batal</translation>
    </message>
</context>
<context>
    <name>client::ChatView</name>
    <message>
        <source>New lines below</source>
        <translation>Ada baris baru di bawah</translation>
    </message>
</context>
<context>
    <name>client::ConfirmDialog</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ya</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Batal</translation>
    </message>
</context>
<context>
    <name>client::ConnectDialog</name>
    <message>
        <source>host or host:port</source>
        <translation>host atau host:port</translation>
    </message>
    <message>
        <source>Connection and Registration</source>
        <translation>Koneksi dan Pendaftaran</translation>
    </message>
    <message>
        <source>Enter Your Name :</source>
        <translation>Nama anda:</translation>
    </message>
    <message>
        <source>NickName :</source>
        <translation>Nick:</translation>
    </message>
    <message>
        <source>(14 Character Max)</source>
        <translation>(paling banyak 14 karakter)</translation>
    </message>
    <message>
        <source>Host Name :</source>
        <translation>Host server:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Batal</translation>
    </message>
</context>
<context>
    <name>client::DisconnectDialog</name>
    <message>
        <source>Disconnect</source>
        <translation>Putuskan</translation>
    </message>
    <message>
        <source>Disconnect?</source>
        <translation>Putuskan koneksi?</translation>
    </message>
</context>
<context>
    <name>client::ExitDialog</name>
    <message>
        <source>Close</source>
        <translation>Tutup</translation>
    </message>
    <message>
        <source>Are You Sure?</source>
        <translation>Anda yakin?</translation>
    </message>
</context>
<context>
    <name>client::FileReceiver</name>
    <message>
        <source>Cannot create a temporary file in %1: %2</source>
        <translation>Tidak dapat membuat berkas sementara di %1: %2</translation>
    </message>
    <message>
        <source>Cannot write the received file: %1</source>
        <translation>Tidak dapat menulis berkas yang diterima: %1</translation>
    </message>
    <message>
        <source>The connection closed after %1 of %2 bytes; the partial file was dropped</source>
        <translation>Koneksi tertutup setelah %1 dari %2 byte; berkas yang belum lengkap dibuang</translation>
    </message>
    <message>
        <source>Nothing arrived for %1 seconds; the transfer was dropped</source>
        <translation>Tidak ada data selama %1 detik; pengiriman dibatalkan</translation>
    </message>
    <message>
        <source>The received file %1 is gone</source>
        <translation>Berkas yang diterima %1 sudah tidak ada</translation>
    </message>
    <message>
        <source>%1 already exists</source>
        <translation>%1 sudah ada</translation>
    </message>
    <message>
        <source>%1 is a folder</source>
        <translation>%1 adalah folder</translation>
    </message>
</context>
<context>
    <name>client::FileSender</name>
    <message>
        <source>A file is already being sent</source>
        <translation>Sebuah berkas sedang dikirim</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Tidak dapat membuka berkas %1</translation>
    </message>
    <message>
        <source>File %1 is larger than 2147483647 bytes and cannot be sent</source>
        <translation>Berkas %1 lebih besar dari 2147483647 byte dan tidak dapat dikirim</translation>
    </message>
    <message>
        <source>The transfer was cancelled</source>
        <translation>Pengiriman dibatalkan</translation>
    </message>
    <message>
        <source>Cannot read file %1</source>
        <translation>Tidak dapat membaca berkas %1</translation>
    </message>
    <message>
        <source>The receiver answered with an unexpected reply</source>
        <translation>Penerima memberi jawaban yang tidak terduga</translation>
    </message>
    <message>
        <source>The receiver closed the connection before the file was acknowledged</source>
        <translation>Penerima menutup koneksi sebelum mengonfirmasi berkas</translation>
    </message>
    <message>
        <source>The connection timed out</source>
        <translation>Waktu koneksi habis</translation>
    </message>
    <message>
        <source>The transfer stalled for %1 seconds and was dropped</source>
        <translation>Pengiriman macet selama %1 detik dan dibatalkan</translation>
    </message>
</context>
<context>
    <name>client::HelpWindow</name>
    <message>
        <source>Zem Chatting Help</source>
        <translation>Bantuan Zem Chatting</translation>
    </message>
    <message>
        <source>Type a word to find</source>
        <translation>Ketik kata yang dicari</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Isi</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Indeks</translation>
    </message>
    <message>
        <source>Cannot find the help file %1. The built-in help is shown instead.</source>
        <translation>Berkas bantuan %1 tidak ditemukan. Bantuan bawaan ditampilkan sebagai gantinya.</translation>
    </message>
</context>
<context>
    <name>client::KickTopicDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Moderator Menu</source>
        <translation>Menu Moderator</translation>
    </message>
    <message>
        <source>Kick User</source>
        <translation>Keluarkan Pengguna</translation>
    </message>
    <message>
        <source>Reason :</source>
        <translation>Alasan:</translation>
    </message>
    <message>
        <source>Set Topic</source>
        <translation>Atur Topik</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Tutup</translation>
    </message>
</context>
<context>
    <name>client::MainWindow</name>
    <message>
        <source>Show &amp;Times</source>
        <translation>Tampilkan &amp;Waktu</translation>
    </message>
    <message>
        <source>Desktop N&amp;otifications</source>
        <translation>N&amp;otifikasi Desktop</translation>
    </message>
    <message>
        <source>Send these %1 lines as %1 separate chat lines?</source>
        <translation>Kirim %1 baris ini sebagai %1 baris obrolan terpisah?</translation>
    </message>
    <message>
        <source>New chat line</source>
        <translation>Baris obrolan baru</translation>
    </message>
    <message>
        <source>Private message</source>
        <translation>Pesan pribadi</translation>
    </message>
    <message>
        <source>You were kicked</source>
        <translation>Anda dikeluarkan</translation>
    </message>
    <message>
        <source>You were frozen</source>
        <translation>Anda dibekukan</translation>
    </message>
    <message>
        <source>A file is offered</source>
        <translation>Ada tawaran berkas</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Klien Obrolan</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Hubungkan</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Putuskan</translation>
    </message>
    <message>
        <source>Change Nickname</source>
        <translation>Ganti Nick</translation>
    </message>
    <message>
        <source>Private Message</source>
        <translation>Pesan Pribadi</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Permainan Kata</translation>
    </message>
    <message>
        <source>Who Is</source>
        <translation>Identitas Pengguna</translation>
    </message>
    <message>
        <source>Send File</source>
        <translation>Kirim Berkas</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Potong</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Salin</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Tempel</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Bantuan</translation>
    </message>
    <message>
        <source>Topic :</source>
        <translation>Topik:</translation>
    </message>
    <message>
        <source>Nick</source>
        <translation>Nick</translation>
    </message>
    <message>
        <source>Online Users</source>
        <translation>Pengguna Daring</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Berkas</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>&amp;Hubungkan</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>&amp;Putuskan</translation>
    </message>
    <message>
        <source>&amp;Save Chat</source>
        <translation>&amp;Simpan Obrolan</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Keluar</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Sunting</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Potong</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Salin</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Tempel</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Alat</translation>
    </message>
    <message>
        <source>Private &amp;Message</source>
        <translation>Pesan &amp;Pribadi</translation>
    </message>
    <message>
        <source>&amp;Nickname</source>
        <translation>Ganti &amp;Nick</translation>
    </message>
    <message>
        <source>&amp;WhoIs</source>
        <translation>&amp;Identitas Pengguna</translation>
    </message>
    <message>
        <source>&amp;Game</source>
        <translation>Permainan &amp;Kata</translation>
    </message>
    <message>
        <source>Send &amp;File</source>
        <translation>Kirim &amp;Berkas</translation>
    </message>
    <message>
        <source>&amp;Moderator Menu</source>
        <translation>Menu &amp;Moderator</translation>
    </message>
    <message>
        <source>Moderator Menu</source>
        <translation>Menu Moderator</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ban&amp;tuan</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Tentang</translation>
    </message>
    <message>
        <source>Kick</source>
        <translation>Keluarkan</translation>
    </message>
</context>
<context>
    <name>client::ModeratorLoginDialog</name>
    <message>
        <source>Password</source>
        <translation>Kata Sandi Moderator</translation>
    </message>
    <message>
        <source>Enter Password :</source>
        <translation>Kata sandi:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Batal</translation>
    </message>
</context>
<context>
    <name>client::ModeratorToolsDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Known</source>
        <translation>Dikenal</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Tidak dikenal</translation>
    </message>
    <message>
        <source>Totally Unknown</source>
        <translation>Sama sekali tidak dikenal</translation>
    </message>
    <message>
        <source>Unknown </source>
        <translation>Tidak dikenal</translation>
    </message>
    <message>
        <source>Moderator Menu</source>
        <translation>Menu Moderator</translation>
    </message>
    <message>
        <source>Kick User </source>
        <translation>Keluarkan Pengguna</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Alasan</translation>
    </message>
    <message>
        <source>Set Moderator To</source>
        <translation>Jadikan Moderator</translation>
    </message>
    <message>
        <source>Nick</source>
        <translation>Nick</translation>
    </message>
    <message>
        <source>Freeze User</source>
        <translation>Bekukan Pengguna</translation>
    </message>
    <message>
        <source>Set Topic</source>
        <translation>Atur Topik</translation>
    </message>
    <message>
        <source>Ghost Nick</source>
        <translation>Nick Samaran</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Tutup</translation>
    </message>
</context>
<context>
    <name>client::NickDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>client::PrivateMessageDialog</name>
    <message>
        <source>Private Message</source>
        <translation>Pesan Pribadi</translation>
    </message>
    <message>
        <source>Private Message To:</source>
        <translation>Pesan pribadi untuk:</translation>
    </message>
    <message>
        <source>Message :</source>
        <translation>Pesan:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Batal</translation>
    </message>
</context>
<context>
    <name>client::SendFileDialog</name>
    <message>
        <source>Send File</source>
        <translation>Kirim Berkas</translation>
    </message>
    <message>
        <source>Sending File To</source>
        <translation>Kirim berkas ke</translation>
    </message>
    <message>
        <source>Nick</source>
        <translation>Nick</translation>
    </message>
    <message>
        <source>File Name :</source>
        <translation>Nama berkas:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Telusuri...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Batal</translation>
    </message>
</context>
<context>
    <name>client::StartGameDialog</name>
    <message>
        <source>Game</source>
        <translation>Permainan Kata</translation>
    </message>
    <message>
        <source>Mystery Words :</source>
        <translation>Kata rahasia:</translation>
    </message>
    <message>
        <source>Hint:</source>
        <translation>Petunjuk:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Batal</translation>
    </message>
</context>
<context>
    <name>client::WhoIsDialog</name>
    <message>
        <source>Who Is?</source>
        <translation>Identitas Pengguna</translation>
    </message>
    <message>
        <source>Who Is ?</source>
        <translation>Siapa dia?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Batal</translation>
    </message>
</context>
</TS>
