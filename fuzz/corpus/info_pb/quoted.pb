"v 2","http://example.jp/?a=1,2"
