2.10,http://example.jp/event/
second,line
