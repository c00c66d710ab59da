<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="id">
<context>
    <name>ClientSession</name>
    <message>
        <source>%1
Certificate fingerprint:
%2</source>
        <translation>%1
Sidik jari sertifikat:
%2</translation>
    </message>
    <message>
        <source>The connection to the server is not encrypted: anyone on the network can read it</source>
        <translation>Koneksi ke server tidak terenkripsi: siapa pun di jaringan dapat membacanya</translation>
    </message>
</context>
<context>
    <name>ClientTexts</name>
    <message>
        <source>Message %1 from the server dropped: %2</source>
        <translation>Pesan %1 dari server dibuang: %2</translation>
    </message>
    <message>
        <source>Could not reach the server %1: the port after &quot;:&quot; must be a number from 1 to 65535</source>
        <translation>Server %1 tidak dapat dihubungi: port setelah &quot;:&quot; harus berupa angka dari 1 sampai 65535</translation>
    </message>
    <message>
        <source>Could not reach the server: no host name given</source>
        <translation>Server tidak dapat dihubungi: nama host tidak diisi</translation>
    </message>
    <message>
        <source>Could not reach the server %1: %2</source>
        <translation>Server %1 tidak dapat dihubungi: %2</translation>
    </message>
    <message>
        <source>Zem Chatting</source>
        <translation>Zem Chatting</translation>
    </message>
    <message>
        <source>Required field missing</source>
        <translation>Isian wajib belum diisi</translation>
    </message>
    <message>
        <source>Connected to</source>
        <translation>Terhubung ke</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Terputus</translation>
    </message>
    <message>
        <source>Disconnected from server</source>
        <translation>Terputus dari server</translation>
    </message>
    <message>
        <source>Starts at %1</source>
        <translation>Dimulai pukul %1</translation>
    </message>
    <message>
        <source>Ends at %1</source>
        <translation>Berakhir pukul %1</translation>
    </message>
    <message>
        <source>%1 on %2</source>
        <translation>%1 tanggal %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; bukan bilangan bulat yang sah</translation>
    </message>
    <message>
        <source>Name and nick can hold only Windows-1252 characters (Western European letters)</source>
        <translation>Nama dan nick hanya boleh berisi karakter Windows-1252 (huruf Eropa Barat)</translation>
    </message>
    <message>
        <source>Connection to the server lost</source>
        <translation>Koneksi ke server terputus</translation>
    </message>
    <message>
        <source>Your nick was taken; you are now %1</source>
        <translation>Nick anda sudah dipakai; sekarang anda %1</translation>
    </message>
    <message>
        <source>Not connected — the line was not sent</source>
        <translation>Tidak terhubung — baris tidak dikirim</translation>
    </message>
    <message>
        <source>Not sent: the chat cannot carry %1 (Windows-1252 characters only)</source>
        <translation>Tidak dikirim: obrolan tidak dapat membawa %1 (hanya karakter Windows-1252)</translation>
    </message>
    <message>
        <source>%1 has join the chatroom</source>
        <translation>%1 masuk ke ruang obrolan</translation>
    </message>
    <message>
        <source>Nama User : %1</source>
        <translation>Nama pengguna: %1</translation>
    </message>
    <message>
        <source>Local Host : %1</source>
        <translation>Host lokal: %1</translation>
    </message>
    <message>
        <source>Private Message From %1</source>
        <translation>Pesan pribadi dari %1</translation>
    </message>
    <message>
        <source>&quot; %1 &quot;</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 has quit</source>
        <translation>%1 telah keluar</translation>
    </message>
    <message>
        <source>%1 is now known as &quot; %2 &quot;</source>
        <translation>%1 sekarang bernama &quot;%2&quot;</translation>
    </message>
    <message>
        <source>You have to put character ! after nickname</source>
        <translation>Tulis karakter ! tepat setelah nick</translation>
    </message>
    <message>
        <source>Keyboard commands :</source>
        <translation>Perintah papan ketik:</translation>
    </message>
    <message>
        <source>/nick nick_baru (Change nick)</source>
        <translation>/nick nick_baru (ganti nick)</translation>
    </message>
    <message>
        <source>/pm nick_dituju! pesan (Private message)</source>
        <translation>/pm nick_tujuan! pesan (pesan pribadi)</translation>
    </message>
    <message>
        <source>/whois nick (User Identity)</source>
        <translation>/whois nick (identitas pengguna)</translation>
    </message>
    <message>
        <source>/game (Activate Word Game)</source>
        <translation>/game (mulai permainan kata)</translation>
    </message>
    <message>
        <source>/moderator (Accesing password window)*</source>
        <translation>/moderator (buka jendela kata sandi moderator)*</translation>
    </message>
    <message>
        <source>/score (Check your score)</source>
        <translation>/score (lihat skor anda)</translation>
    </message>
    <message>
        <source>/q (Quit)</source>
        <translation>/q (keluar)</translation>
    </message>
    <message>
        <source>/msg nick message (Private message)</source>
        <translation>/msg nick pesan (pesan pribadi)</translation>
    </message>
    <message>
        <source>//text (Send a line that starts with /)</source>
        <translation>//teks (kirim baris yang diawali /)</translation>
    </message>
    <message>
        <source>Unknown command %1 — type /help</source>
        <translation>Perintah %1 tidak dikenal — ketik /help</translation>
    </message>
    <message>
        <source>A nick has 1 to 15 characters</source>
        <translation>Nick terdiri dari 1 sampai 15 karakter</translation>
    </message>
    <message>
        <source>Nick %1 is currently used</source>
        <translation>Nick %1 sedang dipakai</translation>
    </message>
    <message>
        <source>Nick &quot; %1 &quot; is currently used</source>
        <translation>Nick &quot;%1&quot; sedang dipakai</translation>
    </message>
    <message>
        <source>Nick %1 does not exist</source>
        <translation>Nick %1 tidak ada</translation>
    </message>
    <message>
        <source>Nick  &quot;%1 &quot; does not exist</source>
        <translation>Nick &quot;%1&quot; tidak ada</translation>
    </message>
    <message>
        <source>User %1 does not exist</source>
        <translation>Pengguna %1 tidak ada</translation>
    </message>
    <message>
        <source>User &quot;%1 &quot; does not exist</source>
        <translation>Pengguna &quot;%1&quot; tidak ada</translation>
    </message>
    <message>
        <source>Message Sent to %1</source>
        <translation>Pesan terkirim ke %1</translation>
    </message>
    <message>
        <source>Save Chat </source>
        <translation>Simpan Obrolan</translation>
    </message>
    <message>
        <source>OK to overwrite %1</source>
        <translation>Timpa %1?</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Tidak dapat membuat berkas %1</translation>
    </message>
    <message>
        <source>Password anda salah</source>
        <translation>Kata sandi anda salah</translation>
    </message>
    <message>
        <source>Enter your status</source>
        <translation>Pilih status anda</translation>
    </message>
    <message>
        <source>User &quot;%1&quot; does not exist</source>
        <translation>Pengguna &quot;%1&quot; tidak ada</translation>
    </message>
    <message>
        <source>Nick &quot;%1&quot; does not exist</source>
        <translation>Nick &quot;%1&quot; tidak ada</translation>
    </message>
    <message>
        <source>Tidak ada nick %1</source>
        <translation>Tidak ada nick %1</translation>
    </message>
    <message>
        <source>You want to be kicked by %1</source>
        <translation>Anda akan dikeluarkan oleh %1</translation>
    </message>
    <message>
        <source>Anda di kick oleh %1</source>
        <translation>Anda dikeluarkan oleh %1</translation>
    </message>
    <message>
        <source>You want to be frozen by %1</source>
        <translation>Anda akan dibekukan oleh %1</translation>
    </message>
    <message>
        <source>Anda di Frezze oleh %1</source>
        <translation>Anda dibekukan oleh %1</translation>
    </message>
    <message>
        <source>You were set moderator by %1</source>
        <translation>%1 menjadikan anda moderator</translation>
    </message>
    <message>
        <source>Topic :%1</source>
        <translation>Topik: %1</translation>
    </message>
    <message>
        <source>Set by :%1</source>
        <translation>Diatur oleh: %1</translation>
    </message>
    <message>
        <source>You are now a moderator</source>
        <translation>Anda sekarang moderator</translation>
    </message>
    <message>
        <source>Moderator mode is on: type /moderator to become a moderator</source>
        <translation>Mode moderator aktif: ketik /moderator untuk menjadi moderator</translation>
    </message>
    <message>
        <source>Moderator mode is off</source>
        <translation>Mode moderator nonaktif</translation>
    </message>
    <message>
        <source>Moderator mode is off: you are no longer a moderator</source>
        <translation>Mode moderator nonaktif: anda bukan moderator lagi</translation>
    </message>
    <message>
        <source>Missing Field Required</source>
        <translation>Isian wajib belum diisi</translation>
    </message>
    <message>
        <source>Word Game Started</source>
        <translation>Permainan kata dimulai</translation>
    </message>
    <message>
        <source>Question : </source>
        <translation>Pertanyaan:</translation>
    </message>
    <message>
        <source>Hint : %1</source>
        <translation>Petunjuk: %1</translation>
    </message>
    <message>
        <source>by : %1</source>
        <translation>oleh: %1</translation>
    </message>
    <message>
        <source>Correct Answer : %1</source>
        <translation>Jawaban benar: %1</translation>
    </message>
    <message>
        <source>Winner : %1</source>
        <translation>Pemenang: %1</translation>
    </message>
    <message>
        <source>Sorry, another Word Game is in session,</source>
        <translation>Maaf, permainan kata lain sedang berjalan,</translation>
    </message>
    <message>
        <source>please try again later...</source>
        <translation>silakan coba lagi nanti.</translation>
    </message>
    <message>
        <source>Your Score : %1</source>
        <translation>Skor anda: %1</translation>
    </message>
    <message>
        <source>Please enter filename</source>
        <translation>Silakan isi nama berkas</translation>
    </message>
    <message>
        <source>User  &quot;%1 &quot; does not exist</source>
        <translation>Pengguna &quot;%1&quot; tidak ada</translation>
    </message>
    <message>
        <source>Waiting for user %1 to acknowledge</source>
        <translation>Menunggu %1 menerima</translation>
    </message>
    <message>
        <source>%1 wants to send you file %2</source>
        <translation>%1 ingin mengirim berkas %2 kepada anda</translation>
    </message>
    <message>
        <source>Request acknowledge, sending file</source>
        <translation>Permintaan diterima, mengirim berkas</translation>
    </message>
    <message>
        <source>User %1 has declined your request</source>
        <translation>%1 menolak permintaan anda</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>terhubung</translation>
    </message>
    <message>
        <source>Connection Failed</source>
        <translation>Koneksi gagal</translation>
    </message>
    <message>
        <source>Files Sent</source>
        <translation>Berkas terkirim</translation>
    </message>
    <message>
        <source>Save Fife As</source>
        <translation>Simpan Berkas Sebagai</translation>
    </message>
    <message>
        <source>File Received</source>
        <translation>Berkas diterima</translation>
    </message>
    <message>
        <source>File Received: %1</source>
        <translation>Berkas diterima: %1</translation>
    </message>
    <message>
        <source>File %1 does not exist</source>
        <translation>Berkas %1 tidak ada</translation>
    </message>
    <message>
        <source>%1 is a folder; choose a file</source>
        <translation>%1 adalah folder; pilih sebuah berkas</translation>
    </message>
    <message>
        <source>File %1 cannot be read</source>
        <translation>Berkas %1 tidak dapat dibaca</translation>
    </message>
    <message>
        <source>File %1 is larger than 2147483647 bytes and cannot be sent</source>
        <translation>Berkas %1 lebih besar dari 2147483647 byte dan tidak dapat dikirim</translation>
    </message>
    <message>
        <source>The file sent to %1 was not saved by the receiver</source>
        <translation>Berkas yang dikirim ke %1 tidak disimpan oleh penerima</translation>
    </message>
    <message>
        <source>%1 bytes  of %2 bytes  sent</source>
        <translation>%1 dari %2 byte terkirim</translation>
    </message>
    <message>
        <source>%1 accepted a file, but another file is still being sent. Offer it again when that transfer has ended.</source>
        <translation>%1 menerima sebuah berkas, tetapi berkas lain masih sedang dikirim. Tawarkan lagi setelah pengiriman itu selesai.</translation>
    </message>
    <message>
        <source>The file could not be sent: %1</source>
        <translation>Berkas tidak dapat dikirim: %1</translation>
    </message>
    <message>
        <source>The file transfer ended early: %1</source>
        <translation>Pengiriman berkas berakhir sebelum selesai: %1</translation>
    </message>
    <message>
        <source>A file transfer to you failed and nothing was saved: %1</source>
        <translation>Pengiriman berkas kepada anda gagal dan tidak ada yang disimpan: %1</translation>
    </message>
    <message>
        <source>Files cannot be received: port %1 cannot be opened (%2)</source>
        <translation>Berkas tidak dapat diterima: port %1 tidak dapat dibuka (%2)</translation>
    </message>
    <message>
        <source>Too many mystery words: at most %1 words</source>
        <translation>Terlalu banyak kata rahasia: paling banyak %1 kata</translation>
    </message>
    <message>
        <source>A mystery word is too long: at most %1 characters a word</source>
        <translation>Sebuah kata rahasia terlalu panjang: paling banyak %1 karakter per kata</translation>
    </message>
    <message>
        <source>The mystery words are too long: at most %1 characters</source>
        <translation>Kata rahasia terlalu panjang: paling banyak %1 karakter</translation>
    </message>
    <message>
        <source>The mystery words may not contain the characters %1 and %2</source>
        <translation>Kata rahasia tidak boleh berisi karakter %1 dan %2</translation>
    </message>
    <message>
        <source>The mystery words are too long for the game: at most %1 characters</source>
        <translation>Kata rahasia terlalu panjang untuk permainan: paling banyak %1 karakter</translation>
    </message>
    <message>
        <source>The sender name length is not a decimal number</source>
        <translation>Panjang nama pengirim bukan bilangan desimal</translation>
    </message>
    <message>
        <source>The file size is not a decimal number</source>
        <translation>Ukuran berkas bukan bilangan desimal</translation>
    </message>
    <message>
        <source>The file size is larger than 2147483647 bytes</source>
        <translation>Ukuran berkas lebih besar dari 2147483647 byte</translation>
    </message>
    <message>
        <source>Only moderators can do that</source>
        <translation>Hanya moderator yang dapat melakukannya</translation>
    </message>
    <message>
        <source>The file offered by %1 did not come within %2 seconds of accepting it; the offer is closed</source>
        <translation>Berkas yang ditawarkan oleh %1 tidak datang dalam %2 detik setelah diterima; tawaran ditutup</translation>
    </message>
    <message>
        <source>———————— new session ————————</source>
        <translation>———————— sesi baru ————————</translation>
    </message>
    <message>
        <source>A nick cannot hold a space</source>
        <translation>Nick tidak boleh berisi spasi</translation>
    </message>
    <message>
        <source>→ %1: %2</source>
        <translation>→ %1: %2</translation>
    </message>
    <message>
        <source>%1 was removed by %2: %3</source>
        <translation>%1 dikeluarkan oleh %2: %3</translation>
    </message>
    <message>
        <source>%1 was removed by %2</source>
        <translation>%1 dikeluarkan oleh %2</translation>
    </message>
    <message>
        <source>%1 was removed by a moderator</source>
        <translation>%1 dikeluarkan oleh moderator</translation>
    </message>
    <message>
        <source>%1 was frozen by %2</source>
        <translation>%1 dibekukan oleh %2</translation>
    </message>
    <message>
        <source>%1 was frozen by a moderator</source>
        <translation>%1 dibekukan oleh moderator</translation>
    </message>
    <message>
        <source>Kick sent to %1</source>
        <translation>Perintah kick dikirim ke %1</translation>
    </message>
    <message>
        <source>Freeze sent to %1</source>
        <translation>Perintah bekukan dikirim ke %1</translation>
    </message>
    <message>
        <source>%1 wants to send you file %2 (%3)</source>
        <translation>%1 ingin mengirim berkas %2 (%3) kepada anda</translation>
    </message>
    <message>
        <source>Reconnecting in %1 s</source>
        <translation>Menyambung lagi dalam %1 d</translation>
    </message>
    <message>
        <source>Reconnected — %1 lines you missed are above</source>
        <translation>Tersambung lagi — %1 baris yang terlewat ada di atas</translation>
    </message>
    <message>
        <source>Reconnected</source>
        <translation>Tersambung lagi</translation>
    </message>
    <message>
        <source>——— earlier ———</source>
        <translation>——— sebelumnya ———</translation>
    </message>
    <message>
        <source>[%1] %2</source>
        <translation>[%1] %2</translation>
    </message>
    <message>
        <source>The server %1 shows a certificate that this computer does not know yet.

Compare its fingerprint with the one the server&apos;s operator gives you:

%2

Trust this certificate and connect?</source>
        <translation>Server %1 menunjukkan sertifikat yang belum dikenal komputer ini.

Bandingkan sidik jarinya dengan yang diberikan operator server:

%2

Percayai sertifikat ini dan sambungkan?</translation>
    </message>
    <message>
        <source>WARNING: the certificate of the server %1 has changed.

Someone may be listening in between. Connect only if the server&apos;s operator confirms the new fingerprint.

Before:
%2

Now:
%3

Trust the new certificate and connect?</source>
        <translation>PERINGATAN: sertifikat server %1 telah berubah.

Mungkin ada yang menyadap di antaranya. Sambungkan hanya jika operator server membenarkan sidik jari yang baru.

Sebelumnya:
%2

Sekarang:
%3

Percayai sertifikat baru dan sambungkan?</translation>
    </message>
    <message>
        <source>The server %1 spoke encrypted before, but now it cannot be reached with encryption (%2).

Someone may be blocking it to read the chat. Connect without encryption, so that anyone on the network can read what you send and receive?</source>
        <translation>Server %1 sebelumnya berbicara terenkripsi, tetapi sekarang tidak dapat dihubungi dengan enkripsi (%2).

Mungkin ada yang memblokirnya untuk membaca obrolan. Sambungkan tanpa enkripsi, sehingga siapa pun di jaringan dapat membaca yang Anda kirim dan terima?</translation>
    </message>
    <message>
        <source>This connection is not encrypted: anyone on the network can read the moderator password. Send it anyway?</source>
        <translation>Koneksi ini tidak terenkripsi: siapa pun di jaringan dapat membaca kata sandi moderator. Tetap kirim?</translation>
    </message>
    <message>
        <source>%1, encrypted</source>
        <translation>%1, terenkripsi</translation>
    </message>
    <message>
        <source>The connection for %1 did not come from %2; refused</source>
        <translation>Koneksi untuk %1 tidak datang dari %2; ditolak</translation>
    </message>
    <message>
        <source>Not connected to %1: its certificate was not trusted</source>
        <translation>Tidak terhubung ke %1: sertifikatnya tidak dipercayai</translation>
    </message>
    <message>
        <source>Who is %1:</source>
        <translation>Siapa %1:</translation>
    </message>
    <message>
        <source>This server takes Windows-1252 characters only (Western European letters): the name and nick cannot hold %1</source>
        <translation>Server ini hanya menerima karakter Windows-1252 (huruf Eropa Barat): nama dan nick tidak boleh berisi %1</translation>
    </message>
    <message>
        <source>Not connected: the server %1 answers only without encryption now, and you chose not to connect that way. Trying again with encryption.</source>
        <translation>Tidak terhubung: server %1 sekarang hanya menjawab tanpa enkripsi, dan anda memilih untuk tidak menyambung dengan cara itu. Mencoba lagi dengan enkripsi.</translation>
    </message>
    <message>
        <source>Not connected: the server %1 answers only without encryption now, and you chose not to connect that way.</source>
        <translation>Tidak terhubung: server %1 sekarang hanya menjawab tanpa enkripsi, dan anda memilih untuk tidak menyambung dengan cara itu.</translation>
    </message>
    <message>
        <source>You declined %1 from %2</source>
        <translation>Anda menolak %1 dari %2</translation>
    </message>
</context>
<context>
    <name>HelpTopics</name>
    <message>
        <source>Welcome to Zem Chatting</source>
        <translation>Selamat datang di Zem Chatting</translation>
    </message>
    <message>
        <source>start;overview;welcome;server;connect</source>
        <translation>mulai;ikhtisar;selamat datang;server;hubungkan</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Welcome to Zem Chatting&lt;/h2&gt;&lt;p&gt;Zem Chatting is a chat program for a local network. One person runs the chat server; everybody else runs this client and connects to it.&lt;/p&gt;&lt;ol&gt;&lt;li&gt;Press &lt;b&gt;Connect&lt;/b&gt; (File menu, Ctrl+O, or the first toolbar button).&lt;/li&gt;&lt;li&gt;Type your name, a nickname and the server&apos;s host name or address, then press OK.&lt;/li&gt;&lt;li&gt;Type in the line under the chat and press Enter to talk to everybody.&lt;/li&gt;&lt;/ol&gt;&lt;p&gt;The list on the right shows who is online. Right-click a nick there for private messages, who-is queries and sending files.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Selamat datang di Zem Chatting&lt;/h2&gt;&lt;p&gt;Zem Chatting adalah program obrolan untuk jaringan lokal. Satu orang menjalankan server obrolan; semua orang lain menjalankan klien ini dan terhubung ke server itu.&lt;/p&gt;&lt;ol&gt;&lt;li&gt;Tekan &lt;b&gt;Hubungkan&lt;/b&gt; (menu Berkas, Ctrl+O, atau tombol pertama di bilah alat).&lt;/li&gt;&lt;li&gt;Ketik nama anda, sebuah nick dan nama host atau alamat server, lalu tekan OK.&lt;/li&gt;&lt;li&gt;Ketik di baris di bawah obrolan dan tekan Enter untuk berbicara kepada semua orang.&lt;/li&gt;&lt;/ol&gt;&lt;p&gt;Daftar di sebelah kanan menunjukkan siapa yang sedang daring. Klik kanan sebuah nick di sana untuk pesan pribadi, identitas pengguna, dan pengiriman berkas.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Connecting to a server</source>
        <translation>Terhubung ke server</translation>
    </message>
    <message>
        <source>connect;registration;name;nickname;host;Required field missing</source>
        <translation>hubungkan;pendaftaran;nama;nick;host;Isian wajib belum diisi</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Connection and Registration&lt;/h2&gt;&lt;p&gt;&lt;b&gt;Enter Your Name&lt;/b&gt;: your real name; others see it when they ask who you are.&lt;/p&gt;&lt;p&gt;&lt;b&gt;NickName&lt;/b&gt;: the name shown in the chat, at most 15 characters.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Host Name&lt;/b&gt;: the computer that runs the chat server, by name or by address such as 192.168.1.10.&lt;/p&gt;&lt;p&gt;Name and nickname must not be empty, or the box &lt;i&gt;Required field missing&lt;/i&gt; appears. If the server cannot be reached, a red line in the chat says why.&lt;/p&gt;&lt;p&gt;To leave, use &lt;b&gt;Disconnect&lt;/b&gt; (Ctrl+D); to end the program, &lt;b&gt;Exit&lt;/b&gt;.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Koneksi dan Pendaftaran&lt;/h2&gt;&lt;p&gt;&lt;b&gt;Nama anda&lt;/b&gt;: nama asli anda; orang lain melihatnya ketika mereka bertanya siapa anda.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Nick&lt;/b&gt;: nama yang tampil di obrolan, paling banyak 15 karakter.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Host server&lt;/b&gt;: komputer yang menjalankan server obrolan, dengan nama atau dengan alamat seperti 192.168.1.10.&lt;/p&gt;&lt;p&gt;Nama dan nick tidak boleh kosong; jika kosong, muncul kotak &lt;i&gt;Isian wajib belum diisi&lt;/i&gt;. Jika server tidak dapat dihubungi, sebuah baris merah di obrolan menyebutkan sebabnya.&lt;/p&gt;&lt;p&gt;Untuk pergi, pakai &lt;b&gt;Putuskan&lt;/b&gt; (Ctrl+D); untuk mengakhiri program, &lt;b&gt;Keluar&lt;/b&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>The input line and its commands</source>
        <translation>Baris masukan dan perintahnya</translation>
    </message>
    <message>
        <source>input line;commands;/nick;/pm;/msg;/whois;/game;/score;/q;/help;/moderator;chat</source>
        <translation>baris masukan;perintah;/nick;/pm;/msg;/whois;/game;/score;/q;/help;/moderator;obrolan</translation>
    </message>
    <message>
        <source>The online users list</source>
        <translation>Daftar pengguna daring</translation>
    </message>
    <message>
        <source>online users;list;right click;pop-up menu;double-click;kick;send file</source>
        <translation>pengguna daring;daftar;klik kanan;menu sembul;klik ganda;keluarkan;kirim berkas</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Online Users&lt;/h2&gt;&lt;p&gt;The list shows the nick of every user on the server, in the order they came.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Double-click&lt;/b&gt; a nick to write a private message to that user.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Right-click&lt;/b&gt; for the pop-up menu:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Private Message&lt;/b&gt;: the message dialog with the nick filled in.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Who Is&lt;/b&gt;: asks the server at once who the selected user is; the answer appears in the chat in magenta.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Send File&lt;/b&gt;: the Send File dialog with the nick filled in.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Kick&lt;/b&gt;: the moderator menu with the nick filled in.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Select a nick first: with nothing selected these commands fill nothing in and send nothing.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Pengguna Daring&lt;/h2&gt;&lt;p&gt;Daftar ini menunjukkan nick setiap pengguna di server, menurut urutan kedatangan.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Klik ganda&lt;/b&gt; sebuah nick untuk menulis pesan pribadi kepada pengguna itu.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Klik kanan&lt;/b&gt; untuk menu sembul:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Pesan Pribadi&lt;/b&gt;: dialog pesan dengan nick sudah terisi.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Identitas Pengguna&lt;/b&gt;: langsung menanyakan kepada server siapa pengguna yang dipilih; jawabannya muncul di obrolan dengan warna magenta.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Kirim Berkas&lt;/b&gt;: dialog Kirim Berkas dengan nick sudah terisi.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Keluarkan&lt;/b&gt;: menu moderator dengan nick sudah terisi.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Pilih sebuah nick terlebih dahulu: tanpa pilihan, perintah ini tidak mengisi dan tidak mengirim apa pun.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Changing your nickname</source>
        <translation>Mengganti nick anda</translation>
    </message>
    <message>
        <source>nickname;change nick;is currently used;Ctrl+N</source>
        <translation>nick;ganti nick;sedang dipakai;Ctrl+N</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Change Nickname&lt;/h2&gt;&lt;p&gt;Type the new nickname and press OK (or Enter). Everybody sees &lt;i&gt;old is now known as &quot; new &quot;&lt;/i&gt;.&lt;/p&gt;&lt;p&gt;A nickname already used by somebody online, your own included, is refused with the box &lt;i&gt;is currently used&lt;/i&gt;; letters are compared without regard to case, so &lt;i&gt;Bob&lt;/i&gt; and &lt;i&gt;bob&lt;/i&gt; are the same nick. Abort closes the dialog.&lt;/p&gt;&lt;p&gt;The same can be done with &lt;b&gt;/nick&lt;/b&gt; &lt;i&gt;newnick&lt;/i&gt; in the input line.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Ganti Nick&lt;/h2&gt;&lt;p&gt;Ketik nick baru dan tekan OK (atau Enter). Semua orang melihat &lt;i&gt;lama sekarang bernama &quot;baru&quot;&lt;/i&gt;.&lt;/p&gt;&lt;p&gt;Nick yang sudah dipakai oleh seseorang yang daring, termasuk anda sendiri, ditolak dengan kotak &lt;i&gt;sedang dipakai&lt;/i&gt;; huruf dibandingkan tanpa membedakan besar dan kecil, jadi &lt;i&gt;Bob&lt;/i&gt; dan &lt;i&gt;bob&lt;/i&gt; adalah nick yang sama. Batal menutup dialog.&lt;/p&gt;&lt;p&gt;Hal yang sama dapat dilakukan dengan &lt;b&gt;/nick&lt;/b&gt; &lt;i&gt;nickbaru&lt;/i&gt; di baris masukan.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Private messages</source>
        <translation>Pesan pribadi</translation>
    </message>
    <message>
        <source>private message;pm;does not exist;Ctrl+M</source>
        <translation>pesan pribadi;pm;tidak ada;Ctrl+M</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Private Message&lt;/h2&gt;&lt;p&gt;Type the nick of an online user and the message, then press OK. Only that user sees it; your chat shows &lt;i&gt;Message Sent to&lt;/i&gt; and the nick in crimson.&lt;/p&gt;&lt;p&gt;A nick that is not online gives the box &lt;i&gt;does not exist&lt;/i&gt; and nothing is sent.&lt;/p&gt;&lt;p&gt;Quicker: double-click the nick in the online list, or type &lt;b&gt;/pm&lt;/b&gt; &lt;i&gt;nick&lt;/i&gt;! &lt;i&gt;message&lt;/i&gt;.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Pesan Pribadi&lt;/h2&gt;&lt;p&gt;Ketik nick seorang pengguna yang daring dan pesannya, lalu tekan OK. Hanya pengguna itu yang melihatnya; obrolan anda menampilkan &lt;i&gt;Pesan terkirim ke&lt;/i&gt; dan nick itu dengan warna merah tua.&lt;/p&gt;&lt;p&gt;Nick yang tidak daring memunculkan kotak &lt;i&gt;tidak ada&lt;/i&gt; dan tidak ada yang dikirim.&lt;/p&gt;&lt;p&gt;Lebih cepat: klik ganda nick di daftar pengguna daring, atau ketik &lt;b&gt;/pm&lt;/b&gt; &lt;i&gt;nick&lt;/i&gt;! &lt;i&gt;pesan&lt;/i&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Who is behind a nick</source>
        <translation>Siapa di balik sebuah nick</translation>
    </message>
    <message>
        <source>who is;whois;name;host;does not exist;Ctrl+W</source>
        <translation>identitas pengguna;whois;nama;host;tidak ada;Ctrl+W</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Who Is?&lt;/h2&gt;&lt;p&gt;Type a nick and press OK. The server answers with the user&apos;s name (&lt;i&gt;Nama User&lt;/i&gt;) and computer (&lt;i&gt;Local Host&lt;/i&gt;), shown in the chat in magenta.&lt;/p&gt;&lt;p&gt;A nick that is not online gives the box &lt;i&gt;does not exist&lt;/i&gt;. From the online list&apos;s pop-up menu, &lt;b&gt;Who Is&lt;/b&gt; asks at once without this dialog.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Identitas Pengguna&lt;/h2&gt;&lt;p&gt;Ketik sebuah nick dan tekan OK. Server menjawab dengan nama pengguna (&lt;i&gt;Nama pengguna&lt;/i&gt;) dan komputernya (&lt;i&gt;Host lokal&lt;/i&gt;), ditampilkan di obrolan dengan warna magenta.&lt;/p&gt;&lt;p&gt;Nick yang tidak daring memunculkan kotak &lt;i&gt;tidak ada&lt;/i&gt;. Dari menu sembul daftar pengguna daring, &lt;b&gt;Identitas Pengguna&lt;/b&gt; langsung bertanya tanpa dialog ini.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>The word game</source>
        <translation>Permainan kata</translation>
    </message>
    <message>
        <source>game;word game;mystery words;hint;score;answer;Ctrl+G</source>
        <translation>permainan;permainan kata;kata rahasia;petunjuk;skor;jawaban;Ctrl+G</translation>
    </message>
    <message>
        <source>&lt;h2&gt;The word game&lt;/h2&gt;&lt;p&gt;Anybody can pose a puzzle: open &lt;b&gt;Game&lt;/b&gt; (Ctrl+G or &lt;b&gt;/game&lt;/b&gt;), type one or more mystery words and a hint, and press OK. Everybody sees the letters of each word shuffled, with your hint.&lt;/p&gt;&lt;p&gt;To answer, type the words in the input line and press Enter. The first correct answer wins, everybody is told who won, and the winner&apos;s score goes up by one; &lt;b&gt;/score&lt;/b&gt; shows yours.&lt;/p&gt;&lt;p&gt;Only one game runs at a time: while one runs, a new puzzle is refused. At most 10 words, each of at most 100 letters.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Permainan kata&lt;/h2&gt;&lt;p&gt;Siapa pun dapat memberi teka-teki: buka &lt;b&gt;Permainan Kata&lt;/b&gt; (Ctrl+G atau &lt;b&gt;/game&lt;/b&gt;), ketik satu kata rahasia atau lebih beserta petunjuknya, lalu tekan OK. Semua orang melihat huruf setiap kata diacak, bersama petunjuk anda.&lt;/p&gt;&lt;p&gt;Untuk menjawab, ketik kata-katanya di baris masukan dan tekan Enter. Jawaban benar yang pertama menang, semua orang diberi tahu siapa pemenangnya, dan skor pemenang bertambah satu; &lt;b&gt;/score&lt;/b&gt; menampilkan skor anda.&lt;/p&gt;&lt;p&gt;Hanya satu permainan berjalan pada satu waktu: selama satu permainan berjalan, teka-teki baru ditolak. Paling banyak 10 kata, masing-masing paling banyak 100 huruf.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Sending files</source>
        <translation>Mengirim berkas</translation>
    </message>
    <message>
        <source>Moderation</source>
        <translation>Moderasi</translation>
    </message>
    <message>
        <source>moderator;kick;topic;freeze;password;ghost nick;Ctrl+Alt+M</source>
        <translation>moderator;keluarkan;topik;bekukan;kata sandi;nick samaran;Ctrl+Alt+M</translation>
    </message>
    <message>
        <source>Menus, toolbar and keys</source>
        <translation>Menu, bilah alat dan tombol</translation>
    </message>
    <message>
        <source>Saving the chat</source>
        <translation>Menyimpan obrolan</translation>
    </message>
    <message>
        <source>save chat;transcript;txt;overwrite;Cannot create file</source>
        <translation>simpan obrolan;transkrip;txt;timpa;Tidak dapat membuat berkas</translation>
    </message>
    <message>
        <source>&lt;h2&gt;The input line&lt;/h2&gt;&lt;p&gt;Type a line and press Enter: everybody in the chat sees it after your nick. A line that starts with a command word does something else instead:&lt;/p&gt;&lt;table border=&apos;0&apos; cellspacing=&apos;4&apos;&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/nick&lt;/b&gt; &lt;i&gt;newnick&lt;/i&gt;&lt;/td&gt;&lt;td&gt;change your nickname&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/pm&lt;/b&gt; &lt;i&gt;nick&lt;/i&gt;! &lt;i&gt;message&lt;/i&gt;&lt;/td&gt;&lt;td&gt;private message; note the &lt;b&gt;!&lt;/b&gt; right after the nick&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/msg&lt;/b&gt; &lt;i&gt;nick message&lt;/i&gt;&lt;/td&gt;&lt;td&gt;private message, the same without the &lt;b&gt;!&lt;/b&gt;&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/whois&lt;/b&gt; &lt;i&gt;nick&lt;/i&gt;&lt;/td&gt;&lt;td&gt;show the name and computer behind a nick&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/game&lt;/b&gt;&lt;/td&gt;&lt;td&gt;open the word game dialog&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/score&lt;/b&gt;&lt;/td&gt;&lt;td&gt;show how many games you have won since you connected&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/moderator&lt;/b&gt;&lt;/td&gt;&lt;td&gt;ask for the moderator password&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/help&lt;/b&gt;&lt;/td&gt;&lt;td&gt;list these commands in the chat&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/q&lt;/b&gt;&lt;/td&gt;&lt;td&gt;leave the server&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;Command words may be typed in any letter case and stand alone: &lt;b&gt;/quiet&lt;/b&gt; is no &lt;b&gt;/q&lt;/b&gt;. A line that starts with &lt;b&gt;/&lt;/b&gt; but no command is not sent (a red line says so); to send a line that starts with &lt;b&gt;/&lt;/b&gt;, type two: &lt;b&gt;//&lt;/b&gt;. Nicks are matched without regard to the letters&apos; case, but are sent as you type them.&lt;/p&gt;&lt;p&gt;A line that cannot be sent (no connection, a mistyped command, an unknown nick, on the old legacy port characters outside Windows-1252) stays in the input line for you to correct.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Baris masukan&lt;/h2&gt;&lt;p&gt;Ketik sebuah baris dan tekan Enter: semua orang di obrolan melihatnya setelah nick anda. Baris yang diawali kata perintah melakukan hal lain:&lt;/p&gt;&lt;table border=&apos;0&apos; cellspacing=&apos;4&apos;&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/nick&lt;/b&gt; &lt;i&gt;nickbaru&lt;/i&gt;&lt;/td&gt;&lt;td&gt;ganti nick anda&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/pm&lt;/b&gt; &lt;i&gt;nick&lt;/i&gt;! &lt;i&gt;pesan&lt;/i&gt;&lt;/td&gt;&lt;td&gt;pesan pribadi; perhatikan tanda &lt;b&gt;!&lt;/b&gt; tepat setelah nick&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/msg&lt;/b&gt; &lt;i&gt;nick pesan&lt;/i&gt;&lt;/td&gt;&lt;td&gt;pesan pribadi, sama saja tanpa tanda &lt;b&gt;!&lt;/b&gt;&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/whois&lt;/b&gt; &lt;i&gt;nick&lt;/i&gt;&lt;/td&gt;&lt;td&gt;tampilkan nama dan komputer di balik sebuah nick&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/game&lt;/b&gt;&lt;/td&gt;&lt;td&gt;buka dialog permainan kata&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/score&lt;/b&gt;&lt;/td&gt;&lt;td&gt;tampilkan berapa permainan yang anda menangkan sejak terhubung&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/moderator&lt;/b&gt;&lt;/td&gt;&lt;td&gt;minta kata sandi moderator&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/help&lt;/b&gt;&lt;/td&gt;&lt;td&gt;tampilkan daftar perintah ini di obrolan&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;b&gt;/q&lt;/b&gt;&lt;/td&gt;&lt;td&gt;keluar dari server&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;Kata perintah boleh diketik dengan huruf besar atau kecil dan harus berdiri sendiri: &lt;b&gt;/quiet&lt;/b&gt; bukan &lt;b&gt;/q&lt;/b&gt;. Baris yang diawali &lt;b&gt;/&lt;/b&gt; tetapi bukan perintah tidak dikirim (sebuah baris merah memberitahukannya); untuk mengirim baris yang diawali &lt;b&gt;/&lt;/b&gt;, ketik dua: &lt;b&gt;//&lt;/b&gt;. Nick dicocokkan tanpa membedakan huruf besar dan kecil, tetapi dikirim seperti yang anda ketik.&lt;/p&gt;&lt;p&gt;Baris yang tidak dapat dikirim (tidak ada koneksi, perintah salah ketik, nick yang tidak dikenal, di port legacy lama, karakter di luar Windows-1252) tetap ada di baris masukan agar dapat anda perbaiki.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Save Chat&lt;/h2&gt;&lt;p&gt;&lt;b&gt;File, Save Chat&lt;/b&gt; (Ctrl+S) writes the chat as a plain text file, one chat line per line, without colours. A name typed without extension gets &lt;i&gt;.txt&lt;/i&gt;.&lt;/p&gt;&lt;p&gt;An existing file is replaced only after you answer Yes to &lt;i&gt;OK to overwrite&lt;/i&gt;. If the file cannot be written, &lt;i&gt;Cannot create file&lt;/i&gt; says so and nothing is lost.&lt;/p&gt;&lt;p&gt;The file is UTF-8 text with Windows line ends, so every script and emoji is kept as it was shown.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Simpan Obrolan&lt;/h2&gt;&lt;p&gt;&lt;b&gt;Berkas, Simpan Obrolan&lt;/b&gt; (Ctrl+S) menulis obrolan sebagai berkas teks biasa, satu baris obrolan per baris, tanpa warna. Nama yang diketik tanpa ekstensi mendapat &lt;i&gt;.txt&lt;/i&gt;.&lt;/p&gt;&lt;p&gt;Berkas yang sudah ada hanya diganti setelah anda menjawab Ya pada &lt;i&gt;Timpa ...?&lt;/i&gt;. Jika berkas tidak dapat ditulis, &lt;i&gt;Tidak dapat membuat berkas&lt;/i&gt; memberitahukannya dan tidak ada yang hilang.&lt;/p&gt;&lt;p&gt;Berkas berupa teks UTF-8 dengan akhir baris Windows, jadi setiap aksara dan emoji tetap seperti yang ditampilkan.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Moderation&lt;/h2&gt;&lt;p&gt;&lt;b&gt;Kick and Topic&lt;/b&gt; (Tools menu, Ctrl+Shift+M) lets any connected user kick a user, with a reason, and set the topic shown above the chat.&lt;/p&gt;&lt;p&gt;To become a moderator, type &lt;b&gt;/moderator&lt;/b&gt; while the server&apos;s moderator mode is on, and enter the moderator password. A moderator gets &lt;b&gt;Moderator Tools&lt;/b&gt; (Ctrl+Alt+M, or the button right of the topic) that can also freeze a user, make another user moderator, act under a hidden identity and take a ghost nick. The arrow beside a nick field picks the nick from the users online.&lt;/p&gt;&lt;p&gt;A moderator cannot be kicked or frozen: the attempt only shows a warning.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Moderasi&lt;/h2&gt;&lt;p&gt;&lt;b&gt;Kick dan Topik&lt;/b&gt; (menu Alat, Ctrl+Shift+M) memungkinkan setiap pengguna yang terhubung mengeluarkan pengguna lain, dengan alasan, dan mengatur topik yang tampil di atas obrolan.&lt;/p&gt;&lt;p&gt;Untuk menjadi moderator, ketik &lt;b&gt;/moderator&lt;/b&gt; selama mode moderator server aktif, lalu masukkan kata sandi moderator. Seorang moderator mendapat &lt;b&gt;Alat Moderator&lt;/b&gt; (Ctrl+Alt+M, atau tombol di kanan topik) yang juga dapat membekukan pengguna, menjadikan pengguna lain moderator, bertindak dengan identitas tersembunyi, dan memakai nick samaran. Panah di samping isian nick memilih nick dari pengguna yang sedang online.&lt;/p&gt;&lt;p&gt;Moderator tidak dapat dikeluarkan atau dibekukan: upaya itu hanya menampilkan peringatan.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>send file;file transfer;accept;decline;cancel transfer;port 6711;Ctrl+Shift+F</source>
        <translation>kirim berkas;pengiriman berkas;terima;tolak;batalkan pengiriman;port 6711;Ctrl+Shift+F</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Send File&lt;/h2&gt;&lt;p&gt;Open &lt;b&gt;Send File&lt;/b&gt; from the Tools menu (Ctrl+Shift+F), the toolbar or the online list&apos;s pop-up menu.&lt;/p&gt;&lt;p&gt;Type the nick of the receiver, choose the file with &lt;b&gt;Browse...&lt;/b&gt; (or double-click the file field) and press OK. The receiver is asked whether to accept.&lt;/p&gt;&lt;p&gt;When the offer is accepted, the file goes straight from your computer to the receiver&apos;s over TCP port 6711; one line in the chat shows how far it is and how fast, on both sides. The receiver chooses where to save it, and the offered file&apos;s extension is added to the name.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Cancel Transfer&lt;/b&gt; (Tools menu) ends a running transfer on either side; nothing of the file is kept. An accepted file that does not start within 60 seconds, or that moves slower than 4 KiB a second, is dropped.&lt;/p&gt;&lt;p&gt;A firewall that blocks port 6711 on the receiving computer stops the transfer.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Kirim Berkas&lt;/h2&gt;&lt;p&gt;Buka &lt;b&gt;Kirim Berkas&lt;/b&gt; dari menu Alat (Ctrl+Shift+F), bilah alat atau menu sembul daftar pengguna daring.&lt;/p&gt;&lt;p&gt;Ketik nick penerima, pilih berkas dengan &lt;b&gt;Telusuri...&lt;/b&gt; (atau klik ganda kolom berkas) dan tekan OK. Penerima ditanya apakah ia mau menerima.&lt;/p&gt;&lt;p&gt;Jika tawaran diterima, berkas langsung dikirim dari komputer anda ke komputer penerima melalui port TCP 6711; satu baris di obrolan menampilkan sejauh mana dan secepat apa pengirimannya, di kedua sisi. Penerima memilih tempat menyimpannya, dan ekstensi berkas yang ditawarkan ditambahkan ke namanya.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Batalkan Pengiriman&lt;/b&gt; (menu Alat) menghentikan pengiriman yang sedang berjalan di kedua sisi; tidak ada bagian berkas yang disimpan. Berkas yang sudah diterima tetapi tidak mulai dalam 60 detik, atau bergerak lebih lambat dari 4 KiB per detik, dibatalkan.&lt;/p&gt;&lt;p&gt;Firewall yang memblokir port 6711 di komputer penerima menghentikan pengiriman.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>keys;shortcuts;menu;toolbar;clipboard;cut;copy;paste;save chat;find;search;zoom;text size</source>
        <translation>tombol;pintasan;menu;bilah alat;papan klip;potong;salin;tempel;simpan obrolan;cari;temukan;perbesar;ukuran teks</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Menus, toolbar and keys&lt;/h2&gt;&lt;table border=&apos;0&apos; cellspacing=&apos;4&apos;&gt;&lt;tr&gt;&lt;td&gt;Ctrl+O / Ctrl+D&lt;/td&gt;&lt;td&gt;Connect / Disconnect&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+S&lt;/td&gt;&lt;td&gt;Save Chat&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+X, Ctrl+C, Ctrl+P&lt;/td&gt;&lt;td&gt;cut, copy, paste (always available)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+V&lt;/td&gt;&lt;td&gt;paste, while connected&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+M&lt;/td&gt;&lt;td&gt;Private Message&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+N&lt;/td&gt;&lt;td&gt;Change Nickname&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+W&lt;/td&gt;&lt;td&gt;Who Is&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+G&lt;/td&gt;&lt;td&gt;Game&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+F&lt;/td&gt;&lt;td&gt;Find in the chat: Enter next, Shift+Enter previous, Esc closes&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Shift+F&lt;/td&gt;&lt;td&gt;Send File&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl++ / Ctrl+- / Ctrl+0&lt;/td&gt;&lt;td&gt;larger, smaller, usual text in the chat and the input line (View menu; Ctrl and the mouse wheel too), remembered&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;F1&lt;/td&gt;&lt;td&gt;help on the window or field you are in&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;&lt;b&gt;Copy&lt;/b&gt; takes the text selected in the input line, or else the text selected in the chat. &lt;b&gt;Cut&lt;/b&gt; and &lt;b&gt;Paste&lt;/b&gt; work on the input line. Right-click the window for the same three commands.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Menu, bilah alat dan tombol&lt;/h2&gt;&lt;table border=&apos;0&apos; cellspacing=&apos;4&apos;&gt;&lt;tr&gt;&lt;td&gt;Ctrl+O / Ctrl+D&lt;/td&gt;&lt;td&gt;Hubungkan / Putuskan&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+S&lt;/td&gt;&lt;td&gt;Simpan Obrolan&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+X, Ctrl+C, Ctrl+P&lt;/td&gt;&lt;td&gt;potong, salin, tempel (selalu tersedia)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+V&lt;/td&gt;&lt;td&gt;tempel, selama terhubung&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+M&lt;/td&gt;&lt;td&gt;Pesan Pribadi&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+N&lt;/td&gt;&lt;td&gt;Ganti Nick&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+W&lt;/td&gt;&lt;td&gt;Identitas Pengguna&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+G&lt;/td&gt;&lt;td&gt;Permainan Kata&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+F&lt;/td&gt;&lt;td&gt;Cari di obrolan: Enter berikutnya, Shift+Enter sebelumnya, Esc menutup&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Shift+F&lt;/td&gt;&lt;td&gt;Kirim Berkas&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl++ / Ctrl+- / Ctrl+0&lt;/td&gt;&lt;td&gt;teks lebih besar, lebih kecil, ukuran biasa di obrolan dan baris masukan (menu Tampilan; juga Ctrl dan roda tetikus), diingat&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;F1&lt;/td&gt;&lt;td&gt;bantuan tentang jendela atau kolom tempat anda berada&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;&lt;b&gt;Salin&lt;/b&gt; mengambil teks yang dipilih di baris masukan, atau jika tidak ada, teks yang dipilih di obrolan. &lt;b&gt;Potong&lt;/b&gt; dan &lt;b&gt;Tempel&lt;/b&gt; bekerja pada baris masukan. Klik kanan jendela untuk ketiga perintah yang sama.&lt;/p&gt;</translation>
    </message>
</context>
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
    <message>
        <source>Product Name</source>
        <translation>Nama produk</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versi</translation>
    </message>
    <message>
        <source>Rights</source>
        <translation>Hak</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Pembuat</translation>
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
    <message>
        <source>Not the certificate trusted for this server: the room may not be the one you know</source>
        <translation>Bukan sertifikat yang dipercaya untuk server ini: ruang ini mungkin bukan yang anda kenal</translation>
    </message>
    <message>
        <source>Encrypted (TLS)</source>
        <translation>Terenkripsi (TLS)</translation>
    </message>
    <message>
        <source>Not encrypted</source>
        <translation>Tidak terenkripsi</translation>
    </message>
    <message>
        <source>Rooms found on the LAN:</source>
        <translation>Ruang yang ditemukan di LAN:</translation>
    </message>
</context>
<context>
    <name>client::DesktopNotifier</name>
    <message>
        <source>Show</source>
        <translation>Tampilkan</translation>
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
    <name>client::FileOfferBar</name>
    <message>
        <source>Accept</source>
        <translation>Terima</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Tolak</translation>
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
    <message>
        <source>The transfer was cancelled</source>
        <translation>Pengiriman dibatalkan</translation>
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
    <message>
        <source>The receiver&apos;s certificate is not the one its acceptance named; nothing was sent</source>
        <translation>Sertifikat penerima bukan yang disebut dalam penerimaannya; tidak ada yang dikirim</translation>
    </message>
</context>
<context>
    <name>client::FindBar</name>
    <message>
        <source>Find in chat</source>
        <translation>Cari di obrolan</translation>
    </message>
    <message>
        <source>Previous match (Shift+Enter)</source>
        <translation>Hasil sebelumnya (Shift+Enter)</translation>
    </message>
    <message>
        <source>Next match (Enter)</source>
        <translation>Hasil berikutnya (Enter)</translation>
    </message>
    <message>
        <source>Close (Esc)</source>
        <translation>Tutup (Esc)</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Tidak ditemukan</translation>
    </message>
</context>
<context>
    <name>client::FoundRooms</name>
    <message>
        <source>Room</source>
        <translation>Ruang</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>Users</source>
        <translation>Pengguna</translation>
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
</context>
<context>
    <name>client::KickTopicDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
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
    <message>
        <source>Kick and Topic</source>
        <translation>Kick dan Topik</translation>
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
    <message>
        <source>&amp;Cancel Transfer</source>
        <translation>Bata&amp;lkan Pengiriman</translation>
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
        <source>%1 — %2 — LAN Chat</source>
        <translation>%1 — %2 — LAN Chat</translation>
    </message>
    <message>
        <source>&amp;Kick and Topic</source>
        <translation>&amp;Kick dan Topik</translation>
    </message>
    <message>
        <source>Mo&amp;derator Tools</source>
        <translation>Alat Mo&amp;derator</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Cari</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Per&amp;besar</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Per&amp;kecil</translation>
    </message>
    <message>
        <source>&amp;Normal Size</source>
        <translation>Ukuran &amp;Normal</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Tampilan</translation>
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
    <message>
        <source>Moderator Tools</source>
        <translation>Alat Moderator</translation>
    </message>
    <message>
        <source>Known names you by your nick, Unknown by question marks, Totally Unknown not at all: the user you kick or freeze is not told by whom.</source>
        <translation>Known menyebut anda dengan nick anda, Unknown dengan tanda tanya, Totally Unknown tidak sama sekali: pengguna yang anda keluarkan atau bekukan tidak diberi tahu oleh siapa.</translation>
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
    <name>client::NickPicker</name>
    <message>
        <source>Pick a nick from the users online</source>
        <translation>Pilih nick dari pengguna yang sedang online</translation>
    </message>
    <message>
        <source>Nobody online</source>
        <translation>Tidak ada yang online</translation>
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
    <name>client::StatusBar</name>
    <message>
        <source>encrypted</source>
        <translation>terenkripsi</translation>
    </message>
    <message>
        <source>not encrypted</source>
        <translation>tidak terenkripsi</translation>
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
