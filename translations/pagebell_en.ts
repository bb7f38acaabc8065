<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>BrowserProfiles</name>
    <message>
        <source>%1: 「%2」を読み込めません: %3</source>
        <translation>%1: Cannot read “%2”: %3</translation>
    </message>
    <message>
        <source>%1: 「%2」の[%3]にPathがありません</source>
        <translation>%1: [%3] in “%2” has no Path</translation>
    </message>
    <message>
        <source>%1: 「%2」の[%3]のPathがフォルダの外を指しています</source>
        <translation>%1: The Path of [%3] in “%2” points outside the folder</translation>
    </message>
    <message>
        <source>%1: プロファイル「%2」がありません</source>
        <translation>%1: The profile “%2” does not exist</translation>
    </message>
    <message>
        <source>%1: フォルダ「%2」を読み込めません: %3</source>
        <translation>%1: Cannot read the folder “%2”: %3</translation>
    </message>
</context>
<context>
    <name>ByteStream</name>
    <message>
        <source>整数</source>
        <translation>an integer</translation>
    </message>
    <message>
        <source>日時</source>
        <translation>a date and time</translation>
    </message>
    <message>
        <source>文字列</source>
        <translation>a string</translation>
    </message>
    <message>
        <source>文字列の長さ %1 が不正です</source>
        <translation>the string length %1 is invalid</translation>
    </message>
    <message>
        <source>文字列の終わりを示す 0 のバイトがありません</source>
        <translation>the zero byte that ends the string is missing</translation>
    </message>
    <message>
        <source>%1の途中でファイルが終わっています</source>
        <translation>the file ends inside %1</translation>
    </message>
    <message>
        <source>ファイル「%1」が壊れています（%2 バイト目: %3）。</source>
        <translation>The file “%1” is damaged (byte %2: %3).</translation>
    </message>
</context>
<context>
    <name>ChromiumBookmarks</name>
    <message>
        <source>JSONの誤り (%1バイト目): %2</source>
        <translation>invalid JSON (byte %1): %2</translation>
    </message>
    <message>
        <source>ブックマークの一覧 (roots) がありません</source>
        <translation>the list of bookmarks (roots) is missing</translation>
    </message>
</context>
<context>
    <name>Cp932</name>
    <message>
        <source>文字コード変換を開始できません: UTF-7 -&gt; UTF-8</source>
        <translation>Cannot start the character conversion: UTF-7 -&gt; UTF-8</translation>
    </message>
</context>
<context>
    <name>EntryState</name>
    <message>
        <source>待ち</source>
        <translation>waiting</translation>
    </message>
    <message>
        <source>済</source>
        <translation>done</translation>
    </message>
    <message>
        <source>無効</source>
        <translation>off</translation>
    </message>
    <message>
        <source>毎週 %1 %2:%3</source>
        <translation>Weekly %1 %2:%3</translation>
    </message>
    <message>
        <source>・</source>
        <comment>between weekday names</comment>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>FavoritesHarvest</name>
    <message>
        <source>フォルダ「%1」を読み込めません: %2</source>
        <translation>Cannot read the folder “%1”: %2</translation>
    </message>
    <message>
        <source>ファイル「%1」を読み込めません: %2</source>
        <translation>Cannot read the file “%1”: %2</translation>
    </message>
</context>
<context>
    <name>DataFolderNotice</name>
    <message>
        <source>Pagebellのフォルダ「%1」には、ほかのユーザーも書き込めます。
ほかのユーザーに予定を変えられないよう、データはあなた専用のフォルダ「%2」に保存します。</source>
        <translation>Other users can write to Pagebell’s folder “%1”.
So that nobody else can change your schedule, your data is kept in your own folder “%2”.</translation>
    </message>
    <message>
        <source>Pagebellのフォルダ「%1」には書き込めないため、そこにあった予定をあなた専用のフォルダ「%2」にコピーしました。
これからは予定を「%2」に保存します。</source>
        <translation>Pagebell’s folder “%1” cannot be written to, so the entries kept there have been copied to your own folder “%2”.
From now on your entries are saved in “%2”.</translation>
    </message>
    <message>
        <source>Pagebellのデータのフォルダ「%1」に書き込めません: %2
予定は読み込んで動かしますが、変更は保存できないことがあります。</source>
        <translation>Pagebell cannot write to its data folder “%1”: %2
Your entries are read and kept running, but changes may not be saved.</translation>
    </message>
    <message>
        <source>フォルダがなく、作ることもできません</source>
        <translation>the folder is missing and cannot be made</translation>
    </message>
    <message>
        <source>フォルダがあるはずの場所にファイルがあります</source>
        <translation>a file stands where a folder should be</translation>
    </message>
</context>
<context>
    <name>SideFile</name>
    <message>
        <source>ファイル「%1」の内容が正しくありません</source>
        <translation>The file “%1” does not hold what it should</translation>
    </message>
</context>
<context>
    <name>FileIo</name>
    <message>
        <source>ディスクの空き容量が足りません</source>
        <translation>not enough free disk space</translation>
    </message>
    <message>
        <source>ディスクの使用量の上限に達しました</source>
        <translation>the disk quota has been reached</translation>
    </message>
    <message>
        <source>ファイルが大きすぎます</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>通常のファイルではありません</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>アクセスが許可されていません</source>
        <translation>access is denied</translation>
    </message>
    <message>
        <source>読み取り専用の場所です</source>
        <translation>the location is read-only</translation>
    </message>
    <message>
        <source>ファイル「%1」を開けません: %2</source>
        <translation>Cannot open the file “%1”: %2</translation>
    </message>
    <message>
        <source>ファイル「%1」を読み込めません: %2</source>
        <translation>Cannot read the file “%1”: %2</translation>
    </message>
    <message>
        <source>ファイル「%1」を保存できません: %2。元のファイルはそのまま残っています。</source>
        <translation>Cannot save the file “%1”: %2. The original file is left as it was.</translation>
    </message>
</context>
<context>
    <name>FirefoxPlaces</name>
    <message>
        <source>「%1」: %2</source>
        <translation>“%1”: %2</translation>
    </message>
</context>
<context>
    <name>GuardedApplication</name>
    <message>
        <source>不明なエラーが発生しました。</source>
        <translation>An unknown error has occurred.</translation>
    </message>
</context>
<context>
    <name>InstallFile</name>
    <message>
        <source>インストールファイル「%1」の %2 行目は項目が %3 個しかありません（%4 個必要です）。</source>
        <translation>Line %2 of the install file “%1” has only %3 fields (%4 are needed).</translation>
    </message>
</context>
<context>
    <name>KanbanGlide</name>
    <message>
        <source>通常はここのアイコンを右クリックして追加します。↑</source>
        <translation>To add pages, right-click the icon here. ↑</translation>
    </message>
    <message>
        <source>通常はここのアイコンを右クリックして追加します。→</source>
        <translation>To add pages, right-click the icon here. →</translation>
    </message>
    <message>
        <source>通常はここのアイコンを右クリックして追加します。↓</source>
        <translation>To add pages, right-click the icon here. ↓</translation>
    </message>
    <message>
        <source>←通常はここのアイコンを右クリックして追加します。</source>
        <translation>← To add pages, right-click the icon here.</translation>
    </message>
    <message>
        <source>↑通常はここのアイコンを右クリックして追加します。</source>
        <translation>↑ To add pages, right-click the icon here.</translation>
    </message>
    <message>
        <source>↓通常はここのアイコンを右クリックして追加します。</source>
        <translation>↓ To add pages, right-click the icon here.</translation>
    </message>
</context>
<context>
    <name>KanbanLayout</name>
    <message>
        <source>Pagebellのご利用ありがとうございます。</source>
        <translation>Thank you for using Pagebell.</translation>
    </message>
</context>
<context>
    <name>MainCommands</name>
    <message>
        <source>新規作成</source>
        <translation>New entry</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>確定</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>キー名変更</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Web取得</source>
        <translation>Event info</translation>
    </message>
    <message>
        <source>URL起動</source>
        <translation>Open URL</translation>
    </message>
    <message>
        <source>同じURL識別文字が存在します</source>
        <translation>That name is already in use.</translation>
    </message>
    <message>
        <source>データを選んでください</source>
        <translation>Choose an entry.</translation>
    </message>
    <message>
        <source>日</source>
        <translation>days</translation>
    </message>
    <message>
        <source>時間</source>
        <translation>hours</translation>
    </message>
    <message>
        <source>分</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>間隔を1～%1%2の範囲で入力してください</source>
        <translation>Enter an interval from 1 to %1 %2.</translation>
    </message>
</context>
<context>
    <name>MainFavorites</name>
    <message>
        <source>お気に入りの追加</source>
        <translation>Add favourites</translation>
    </message>
    <message>
        <source>・%1</source>
        <translation>• %1</translation>
    </message>
    <message>
        <source>ほか %1 件</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>次のお気に入りは名前に使えない文字を「%1」に置き換えました。
%2</source>
        <translation>In the names of these favourites, characters that a name cannot hold were replaced with “%1”.
%2</translation>
    </message>
    <message>
        <source>次のフォルダやファイル、ブラウザのプロファイルは読み込めませんでした。ほかのお気に入りは一覧にあります。
%1</source>
        <translation>These folders, files and browser profiles could not be read. The other favourites are in the list.
%1</translation>
    </message>
    <message>
        <source>お気に入りフォルダ</source>
        <translation>Favourites folder</translation>
    </message>
    <message>
        <source>お気に入りフォルダ（%1）</source>
        <translation>Favourites folder (%1)</translation>
    </message>
    <message>
        <source>ブラウザのブックマーク</source>
        <translation>Browser bookmarks</translation>
    </message>
</context>
<context>
    <name>MainStartup</name>
    <message>
        <source>スタートアップの登録</source>
        <translation>Start at login</translation>
    </message>
    <message>
        <source>スタートアップの削除</source>
        <translation>Stop starting at login</translation>
    </message>
    <message>
        <source>ファイル「%1」: %2</source>
        <translation>File “%1”: %2</translation>
    </message>
</context>
<context>
    <name>PlacesScratch</name>
    <message>
        <source>一時フォルダ「%1」を開けません: %2</source>
        <translation>cannot open the temporary folder “%1”: %2</translation>
    </message>
    <message>
        <source>一時フォルダ「%1」は他のユーザーも使える場所です</source>
        <translation>the temporary folder “%1” is open to other users</translation>
    </message>
    <message>
        <source>一時フォルダ「%1」を作れません: %2</source>
        <translation>cannot create the temporary folder “%1”: %2</translation>
    </message>
    <message>
        <source>一時フォルダを作れません: %1</source>
        <translation>cannot create a temporary folder: %1</translation>
    </message>
    <message>
        <source>一時フォルダを作れません</source>
        <translation>cannot create a temporary folder</translation>
    </message>
</context>
<context>
    <name>PlacesSnapshot</name>
    <message>
        <source>「%1」: %2</source>
        <translation>“%1”: %2</translation>
    </message>
    <message>
        <source>写しを作れません: %1</source>
        <translation>cannot make a copy: %1</translation>
    </message>
    <message>
        <source>書き込みが続いていて、変更の途中でない写しを作れません</source>
        <translation>the file keeps being written to, so no copy free of a half-made change can be made</translation>
    </message>
</context>
<context>
    <name>ProcessLauncher</name>
    <message>
        <source>既定のブラウザが見つかりません。</source>
        <translation>No default browser was found.</translation>
    </message>
    <message>
        <source>ブラウザを起動できません。
%1</source>
        <translation>Cannot start the browser.
%1</translation>
    </message>
    <message>
        <source>「-」で始まるURLはブラウザへの指示として読まれるため、開きません。
%1</source>
        <translation>A URL that starts with “-” would be read by the browser as an option, so it is not opened.
%1</translation>
    </message>
    <message>
        <source>%1 を実行できません: %2</source>
        <translation>Cannot run %1: %2</translation>
    </message>
    <message>
        <source>%1秒待っても起動が終わりませんでした。</source>
        <translation>The start did not finish within %1 seconds.</translation>
    </message>
    <message>
        <source>%1 が異常終了しました。</source>
        <translation>%1 ended abnormally.</translation>
    </message>
    <message>
        <source>%1 が終了コード %2 で終わりました。</source>
        <translation>%1 ended with exit code %2.</translation>
    </message>
</context>
<context>
    <name>ProfileFile</name>
    <message>
        <source>ファイルではありません</source>
        <translation>not a file</translation>
    </message>
    <message>
        <source>大きすぎます</source>
        <translation>too large</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ShellLauncher</name>
    <message>
        <source>既定のブラウザが見つかりません。</source>
        <translation>No default browser was found.</translation>
    </message>
    <message>
        <source>メモリか資源が足りません。</source>
        <translation>Not enough memory or resources.</translation>
    </message>
    <message>
        <source>開くプログラムが関連付けられていません。</source>
        <translation>No program is associated to open it.</translation>
    </message>
    <message>
        <source>共有違反が起きました。</source>
        <translation>A sharing violation occurred.</translation>
    </message>
    <message>
        <source>DDE での受け渡しに失敗しました。</source>
        <translation>The DDE exchange failed.</translation>
    </message>
    <message>
        <source>必要な DLL が見つかりません。</source>
        <translation>A required DLL was not found.</translation>
    </message>
    <message>
        <source>ブラウザを起動できません。
%1</source>
        <translation>Cannot start the browser.
%1</translation>
    </message>
    <message>
        <source>「-」で始まるURLはブラウザへの指示として読まれるため、開きません。
%1</source>
        <translation>A URL that starts with “-” would be read by the browser as an option, so it is not opened.
%1</translation>
    </message>
</context>
<context>
    <name>ShellLinkTexts</name>
    <message>
        <source>名前</source>
        <translation>name</translation>
    </message>
    <message>
        <source>リンク先</source>
        <translation>target</translation>
    </message>
    <message>
        <source>作業フォルダ</source>
        <translation>working folder</translation>
    </message>
    <message>
        <source>アイコン</source>
        <translation>icon</translation>
    </message>
    <message>
        <source>引数</source>
        <translation>arguments</translation>
    </message>
    <message>
        <source>ショートカット「%1」の%2に、書けない文字（UTF-8 でない文字か制御文字）があります。</source>
        <translation>The %2 of the shortcut “%1” holds characters that cannot be written (not UTF-8, or control characters).</translation>
    </message>
</context>
<context>
    <name>SystemMessage</name>
    <message>
        <source>エラー %1</source>
        <translation>Error %1</translation>
    </message>
</context>
<context>
    <name>TrayTip</name>
    <message>
        <source>
待ち: %1件</source>
        <translation>
Waiting: %1</translation>
    </message>
    <message>
        <source>
次: </source>
        <translation>
Next: </translation>
    </message>
</context>
<context>
    <name>UrlFile</name>
    <message>
        <source>件数 %1 が不正です</source>
        <translation>the entry count %1 is invalid</translation>
    </message>
</context>
<context>
    <name>Weekday</name>
    <message>
        <source>日</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>月</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>火</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>水</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>木</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>金</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>土</source>
        <translation>Sat</translation>
    </message>
</context>
<context>
    <name>WeekdayBox</name>
    <message>
        <source>日</source>
        <translation>Su</translation>
    </message>
    <message>
        <source>月</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>火</source>
        <translation>Tu</translation>
    </message>
    <message>
        <source>水</source>
        <translation>We</translation>
    </message>
    <message>
        <source>木</source>
        <translation>Th</translation>
    </message>
    <message>
        <source>金</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>土</source>
        <translation>Sa</translation>
    </message>
</context>
<context>
    <name>WinShellLink</name>
    <message>
        <source>ショートカット「%1」を保存できません: %2</source>
        <translation>Cannot save the shortcut “%1”: %2</translation>
    </message>
</context>
<context>
    <name>XdgBrowserBookmarks</name>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1: 「%2」を読み込めません: %3</source>
        <translation>%1: Cannot read “%2”: %3</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Pagebellはすでに起動していますが、応答がありません。
しばらく待ってからもう一度起動してください。応答がないままのときは、動いているPagebellを終了してください。</source>
        <translation>Pagebell is already running but does not answer.
Wait a moment and start it again. If it still does not answer, quit the running Pagebell.</translation>
    </message>
</context>
<context>
    <name>pagebell::TKeyListModel</name>
    <message>
        <source>%1、%2</source>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>pagebell::TSCMake</name>
    <message>
        <source>ショートカットの名前、フォルダ、リンク先のどれかが空です。</source>
        <translation>The shortcut's name, folder or target is empty.</translation>
    </message>
    <message>
        <source>ショートカットの名前「%1」に区切り文字「/」があります。</source>
        <translation>The shortcut name “%1” contains the separator “/”.</translation>
    </message>
</context>
<context>
    <name>pagebell::TfrmInstall</name>
    <message>
        <source>ここで追加したURLに時間情報を追加してください。

同じ名前がすでにリストにある %1 件は追加していません。</source>
        <translation>Now set a time for each URL you added here.

Left out because their names are already in the list: %1.</translation>
    </message>
    <message>
        <source>ここで追加したURLに時間情報を追加してください。</source>
        <translation>Now set a time for each URL you added here.</translation>
    </message>
    <message>
        <source>お気に入りの追加</source>
        <translation>Add favourites</translation>
    </message>
    <message>
        <source>%1（登録済み）</source>
        <translation>%1 (already listed)</translation>
    </message>
    <message>
        <source>チェックが一つもついていません。</source>
        <translation>Nothing is checked.</translation>
    </message>
    <message>
        <source>データの追加</source>
        <translation>Add to list</translation>
    </message>
    <message>
        <source>Pagebellデータのインストール</source>
        <translation>Install Pagebell data</translation>
    </message>
    <message>
        <source>URLリスト</source>
        <translation>URL list</translation>
    </message>
    <message>
        <source>説明：</source>
        <translation>Description:</translation>
    </message>
    <message>
        <source>取得元：</source>
        <translation>Source:</translation>
    </message>
    <message>
        <source>この名前はすでにリストにあるため、追加できません。</source>
        <translation>Already in the list, so it cannot be added.</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>pagebell::TfrmKanban</name>
    <message>
        <source>お気に入りの登録を行いますか？</source>
        <translation>Add pages from your favourites?</translation>
    </message>
    <message>
        <source>Pagebellに登録したいURLにチェックを入れてください。</source>
        <translation>Check the URLs you want Pagebell to open.</translation>
    </message>
    <message>
        <source>時間を設定して確定ボタンを押します。</source>
        <translation>Set a time and press Confirm.</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>はい</source>
        <translation>Yes</translation>
    </message>
</context>
<context>
    <name>pagebell::TfrmMain</name>
    <message>
        <source>データが変更されています。
確定しますか？</source>
        <translation>The entry has been changed.
Confirm the changes?</translation>
    </message>
    <message>
        <source>データ移動</source>
        <translation>Unconfirmed changes</translation>
    </message>
    <message>
        <source>不明のエラー</source>
        <translation>Unknown error.</translation>
    </message>
    <message>
        <source>確定</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>日付データが不正です</source>
        <translation>The date or time is not valid.</translation>
    </message>
    <message>
        <source>URLを入力してください</source>
        <translation>Enter a URL.</translation>
    </message>
    <message>
        <source>有効な時間を入力してください</source>
        <translation>Enter a valid date and time.</translation>
    </message>
    <message>
        <source>過去の時間は指定できません</source>
        <translation>The time cannot be in the past.</translation>
    </message>
    <message>
        <source>日、時間、分の中から選んでください</source>
        <translation>Choose days, hours or minutes.</translation>
    </message>
    <message>
        <source>間隔を入力してください(1以上)</source>
        <translation>Enter an interval (1 or more).</translation>
    </message>
    <message>
        <source>毎月、毎日、毎時、毎週の中から選んでください</source>
        <translation>Choose monthly, daily, hourly or weekly.</translation>
    </message>
    <message>
        <source>曜日を選んでください</source>
        <translation>Choose a weekday.</translation>
    </message>
    <message>
        <source>URL識別用の文字を入力してください。</source>
        <translation>Enter a name for the URL.</translation>
    </message>
    <message>
        <source>データが選択されていません</source>
        <translation>No entry is selected.</translation>
    </message>
    <message>
        <source>削除してもよろしいですか？</source>
        <translation>Delete this entry?</translation>
    </message>
    <message>
        <source>新しいURL識別用の文字を入力してください。</source>
        <translation>Enter a new name for the URL.</translation>
    </message>
    <message>
        <source>URL識別文字に使えない文字「%1」が含まれています</source>
        <translation>The name contains “%1”, which a name cannot hold.</translation>
    </message>
    <message>
        <source>情報ファイルが存在しません。
最新版をダウンロードしてください。</source>
        <translation>The information file is missing.
Download the latest version.</translation>
    </message>
    <message>
        <source>情報ファイルにイベント情報のアドレスがありません。
最新版をダウンロードしてください。</source>
        <translation>The information file holds no address for the event info.
Download the latest version.</translation>
    </message>
    <message>
        <source>URLリスト</source>
        <translation>URL list</translation>
    </message>
    <message>
        <source>Pagebellで実行したいHomepageアドレスを入力してください。</source>
        <translation>Enter the address of the web page for Pagebell to open.</translation>
    </message>
    <message>
        <source>時間の指定</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>開きたい時間を直接指定します。</source>
        <translation>Opens the page at the date and time you give.</translation>
    </message>
    <message>
        <source>時間が来たらデータを削除</source>
        <translation>Delete when due</translation>
    </message>
    <message>
        <source>有効</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>外すと、データを消さずに開かないようにします。</source>
        <translation>Clear this to keep the entry without opening it.</translation>
    </message>
    <message>
        <source>年</source>
        <comment>date field unit</comment>
        <translation>y</translation>
    </message>
    <message>
        <source>月</source>
        <comment>date field unit</comment>
        <translation>m</translation>
    </message>
    <message>
        <source>日</source>
        <comment>date field unit</comment>
        <translation>d</translation>
    </message>
    <message>
        <source>時</source>
        <comment>time field unit</comment>
        <translation>h</translation>
    </message>
    <message>
        <source>分</source>
        <comment>time field unit</comment>
        <translation>min</translation>
    </message>
    <message>
        <source>間隔の指定</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>何分ごとに開くとか何時間ごとに開くなどの指定ができます</source>
        <translation>Opens the page every so many minutes, hours or days.</translation>
    </message>
    <message>
        <source>日</source>
        <comment>interval unit</comment>
        <translation>days</translation>
    </message>
    <message>
        <source>時間</source>
        <comment>interval unit</comment>
        <translation>hours</translation>
    </message>
    <message>
        <source>分</source>
        <comment>interval unit</comment>
        <translation>mins</translation>
    </message>
    <message>
        <source>ごとに起動</source>
        <translation>between openings</translation>
    </message>
    <message>
        <source>間隔の指定２</source>
        <translation>Recurring</translation>
    </message>
    <message>
        <source>毎日3時に開くなどの指定ができます</source>
        <translation>Opens the page at a set time, such as every day at 3:00.</translation>
    </message>
    <message>
        <source>毎月</source>
        <translation>Monthly</translation>
    </message>
    <message>
        <source>毎日</source>
        <translation>Daily</translation>
    </message>
    <message>
        <source>毎時</source>
        <translation>Hourly</translation>
    </message>
    <message>
        <source>毎週</source>
        <translation>Weekly</translation>
    </message>
    <message>
        <source>新規作成</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Pagebell指定するデータを新規作成します。</source>
        <translation>Creates a new entry for Pagebell.</translation>
    </message>
    <message>
        <source>削　除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>データを削除します。</source>
        <translation>Deletes the entry.</translation>
    </message>
    <message>
        <source>キー名変更</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>登録したキーの名前を変更します。</source>
        <translation>Changes the name of the entry.</translation>
    </message>
    <message>
        <source>お気に入り</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <source>お気に入りに入っているURLを取得します。</source>
        <translation>Brings in the URLs of your favourites.</translation>
    </message>
    <message>
        <source>イベント情報</source>
        <translation>Event info</translation>
    </message>
    <message>
        <source>イベント情報を閲覧することができます。</source>
        <translation>Shows the event information page.</translation>
    </message>
    <message>
        <source>URL起動</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>入力したURLを起動します。</source>
        <translation>Opens the URL you entered.</translation>
    </message>
    <message>
        <source>データ確定</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>入力したデータを確定します。これを押さないと登録したことになりません。</source>
        <translation>Confirms the entry as you entered it. Until you press this, nothing is kept.</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>最小化します。</source>
        <translation>Minimises the window.</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>最小化(&amp;L)</source>
        <translation>&amp;Minimise</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>新規作成(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>キー名変更(&amp;M)</source>
        <translation>&amp;Rename</translation>
    </message>
    <message>
        <source>お気に入りの追加(&amp;F)</source>
        <translation>Add &amp;favourites</translation>
    </message>
    <message>
        <source>Web取得(&amp;W)</source>
        <translation>&amp;Web event info</translation>
    </message>
    <message>
        <source>ｽﾀｰﾄｱｯﾌﾟ(&amp;S)</source>
        <translation>&amp;Start at login</translation>
    </message>
    <message>
        <source>登録(&amp;R)</source>
        <translation>&amp;Create</translation>
    </message>
    <message>
        <source>解除(&amp;D)</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>スタートアップのフォルダ「%1」を作れません: %2</source>
        <translation>Cannot create the startup folder “%1”: %2</translation>
    </message>
    <message>
        <source>スタートアップに登録できませんでした。

%1</source>
        <translation>Could not set Pagebell to start at login.

%1</translation>
    </message>
    <message>
        <source>見つかりません。すでに削除されています。</source>
        <translation>Not found. It has already been removed.</translation>
    </message>
    <message>
        <source>スタートアップから削除できませんでした。

%1</source>
        <translation>Could not stop Pagebell starting at login.

%1</translation>
    </message>
    <message>
        <source>スタートアップに登録しました。</source>
        <translation>Pagebell will start at login.</translation>
    </message>
    <message>
        <source>スタートアップから削除しました。</source>
        <translation>Pagebell will no longer start at login.</translation>
    </message>
</context>
<context>
    <name>pagebell::TfrmPopup</name>
    <message>
        <source>情報</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>タイトル：%1
URL：%2
指定時間：%3</source>
        <translation>Title: %1
URL: %2
Time: %3</translation>
    </message>
    <message>
        <source>URLリスト</source>
        <translation>URL list</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>実行(&amp;E)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>情報(&amp;I)</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>%1（開いたかもしれません）</source>
        <translation>%1 (may have opened)</translation>
    </message>
</context>
<context>
    <name>pagebell::TfrmTop</name>
    <message>
        <source>保存されているデータはありません。</source>
        <translation>No entries have been saved.</translation>
    </message>
    <message>
        <source>残っているのは「%1」に %2 に保存した内容です。</source>
        <translation>What is kept is “%1” as saved at %2.</translation>
    </message>
    <message>
        <source>終了する前にデータを保存できませんでした。
%1

この間の変更は保存されていません。%2</source>
        <translation>The entries could not be saved before Pagebell ended.
%1

The changes since the last save are lost. %2</translation>
    </message>
    <message>
        <source>前回の終了時に、データを保存できませんでした。最後の変更は失われています。
%1</source>
        <translation>The entries could not be saved when Pagebell last ended; the last changes are lost.
%1</translation>
    </message>
    <message>
        <source>
このファイルには書き込まないため、この間の変更は保存されません。</source>
        <translation>
Pagebell will not write to this file, so changes made meanwhile will not be saved.</translation>
    </message>
    <message>
        <source>ファイル「%1」を確かめられません: %2</source>
        <translation>Cannot check the file “%1”: %2</translation>
    </message>
    <message>
        <source>

読み込めなかったファイルは「%1」として残してあります。
読み込めたデータ（%2件）で続けます。</source>
        <translation>

The file that could not be read has been kept as “%1”.
Pagebell goes on with the entries it could read (%2).</translation>
    </message>
    <message>
        <source>読み込めなかったファイル「%1」を移動できませんでした（%2）。</source>
        <translation>Could not move the unreadable file “%1” aside (%2).</translation>
    </message>
    <message>
        <source>データを保存できません。
</source>
        <translation>Cannot save the data.
</translation>
    </message>
    <message>
        <source>通知領域（システムトレイ）が見つかりません。
Pagebellはこのまま動き続け、時間になったページを開きます。
通知領域が使えるようになるとアイコンを表示します。それまでは、Pagebellをもう一度起動するとエディタが開きます。</source>
        <translation>No notification area (system tray) was found.
Pagebell keeps running and opens pages when they are due.
Its icon appears once a notification area is available. Until then, start Pagebell again to open the editor.</translation>
    </message>
    <message>
        <source>
開けなかったページはURLリストに残してあります。</source>
        <translation>
The pages that could not be opened are kept in the URL list.</translation>
    </message>
    <message>
        <source>「%1」</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>%1は、開いた後の次の時刻が開いた時刻より後になりません（間隔が0以下など）。
同じページを開き続けないよう、このデータを止めました。エディタで時間の指定を直して確定すると、また動き出します。</source>
        <translation>After opening, the next time of %1 would not be later than the time it opened (an interval of 0 or less, say).
So as not to open the same page over and over, this entry has been stopped. Correct its time in the editor and confirm to start it again.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>URLリストの表示(&amp;V)</source>
        <translation>Open &amp;list</translation>
    </message>
    <message>
        <source>イベント情報(&amp;I)</source>
        <translation>&amp;Event info</translation>
    </message>
    <message>
        <source>URL情報リストが取得できるWebページを開きます。</source>
        <translation>Opens the web page that offers lists of URLs.</translation>
    </message>
    <message>
        <source>ｽﾀｰﾄｱｯﾌﾟ(&amp;S)</source>
        <translation>&amp;Start at login</translation>
    </message>
    <message>
        <source>作成(&amp;R)</source>
        <translation>&amp;Create</translation>
    </message>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>お気に入りの追加(&amp;F)</source>
        <translation>Add &amp;favourites</translation>
    </message>
    <message>
        <source>お気に入りに登録されているデータを追加します。</source>
        <translation>Adds the pages saved in your browser's favourites.</translation>
    </message>
    <message>
        <source>URLの追加(&amp;U)</source>
        <translation>Add &amp;URL</translation>
    </message>
    <message>
        <source>終了(&amp;E)</source>
        <translation>&amp;Quit</translation>
    </message>
</context>
</TS>